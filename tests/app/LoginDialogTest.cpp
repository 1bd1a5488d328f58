/*
 * Drives the login dialog with key and mouse events sent to the Qt widgets behind its controls.
 * The fixture loads the texts and holds the prompt from which each test builds its own dialog. Two
 * tests hand their input to Later, call Run, then check its result and the credentials.
 */
#include "app/LoginDialog.h"

#include "GuiTest.h"

#include "platform/gui/WindowImpl.h"
#include "platform/util/TextSegment.h"
#include "tests/platform/util/ui/UiTest.h"

#include <QTest>

namespace
{
void Type(Edit& rxEdit, const char* pxText)
{
    QTest::keyClicks(guiqt::OutputOf(&rxEdit), pxText);
}

void Click(Window& rxButton)
{
    QTest::mouseClick(guiqt::OutputOf(&rxButton), Qt::LeftButton);
}

class LoginDialogs : public GuiTest
{
protected:
    LoginDialogs() { Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0); }
    LoginPrompt amPrompt{"TW", 2, "Login refused."};
};
} // namespace

TEST_F(LoginDialogs, ButtonsBearTheTextsOfTheButtonBars)
{
    LoginDialog alDialog(nullptr, amPrompt);
    const TextSegment alTexts("ButtonBar");
    // The literal catches a button and a text segment that are both empty, which the comparison
    // below alone would pass.
    EXPECT_EQ(alDialog.OkButton().GetText().ToStdString(), "OK");
    EXPECT_EQ(alDialog.OkButton().GetText(), alTexts[0]);
    EXPECT_EQ(alDialog.CancelButtonOf().GetText().ToStdString(), "Cancel");
    EXPECT_EQ(alDialog.CancelButtonOf().GetText(), alTexts[1]);
    EXPECT_FALSE(GrabPicture(alDialog, "login_dialog").empty());
}

TEST_F(LoginDialogs, OkHandsOverWhatWasTypedAndShowsWhyTheLastAttemptFailed)
{
    LoginDialog alDialog(nullptr, amPrompt);
    EXPECT_EQ(alDialog.MessageText().GetText(), String("Login refused."));
    // Handed over before Run, because a statement placed after it is reached only once Run has
    // returned.
    Later([&] {
        Type(alDialog.UserField(), "anna");
        Type(alDialog.PasswordField(), "s3cret pass");
        Click(alDialog.OkButton());
    });
    Credentials alCredentials;
    ASSERT_TRUE(alDialog.Run(alCredentials));
    EXPECT_EQ(alCredentials.amUser, "anna");
    EXPECT_EQ(alCredentials.amPassword, "s3cret pass");
    // The password has reached the credentials, yet the field must not keep it.
    EXPECT_EQ(alDialog.PasswordField().GetText(), String());
}

TEST_F(LoginDialogs, CancelGivesNoCredentials)
{
    LoginDialog alDialog(nullptr, amPrompt);
    Later([&] {
        Type(alDialog.UserField(), "anna");
        Type(alDialog.PasswordField(), "typed");
        Click(alDialog.CancelButtonOf());
    });
    Credentials alCredentials;
    EXPECT_FALSE(alDialog.Run(alCredentials));
    EXPECT_EQ(alCredentials.amUser, "");
    EXPECT_EQ(alCredentials.amPassword, "");
}
