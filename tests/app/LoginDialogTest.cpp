#include "app/LoginDialog.h"

#include "GuiTest.h"

#include "platform/gui/WindowImpl.h"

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
    LoginPrompt amPrompt{"TW", 2, "Login refused."};
};
} // namespace

TEST_F(LoginDialogs, OkHandsOverWhatWasTypedAndShowsWhyTheLastAttemptFailed)
{
    LoginDialog alDialog(nullptr, amPrompt);
    EXPECT_EQ(alDialog.MessageText().GetText(), String("Login refused."));
    Later([&] {
        Type(alDialog.UserField(), "anna");
        Type(alDialog.PasswordField(), "s3cret pass");
        Click(alDialog.OkButton());
    });
    Credentials alCredentials;
    ASSERT_TRUE(alDialog.Run(alCredentials));
    EXPECT_EQ(alCredentials.amUser, "anna");
    EXPECT_EQ(alCredentials.amPassword, "s3cret pass");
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
