/*
 * Builds a modal message box whose buttons, captions and results all come from one set of answer
 * numbers. The style selects a ButtonSet, the constructor wires each visible button to its answer,
 * and exec returns once a click or reject has called done. Both paths set amAnswer before done, so
 * Answer is valid after exec.
 */
#include "driver/ui/SkinMessageBox.h"

#include "driver/DriverStringTable.h"
#include "driver/MainApp.h"

#include <QAbstractButton>
#include <QLabel>


namespace
{
enum : int
{
    ANSWER_OK = 1,
    ANSWER_CANCEL = 2,
    ANSWER_ABORT = 3,
    ANSWER_RETRY = 4,
    ANSWER_IGNORE = 5,
    ANSWER_YES = 6,
    ANSWER_NO = 7
};

// The answers of the left, middle and right button; each answer is also
// the number of its caption in the string table.
struct ButtonSet
{
    int amLeft, amMiddle, amRight; // 0: hidden
};

// Sets with fewer than three answers fill up from the right, so the right button is visible in
// every set. Style 0 and the values without a case get a single OK.
ButtonSet ButtonsOf(unsigned axSet)
{
    switch (axSet)
    {
    case 1: return {0, ANSWER_OK, ANSWER_CANCEL};
    case 2: return {ANSWER_ABORT, ANSWER_RETRY, ANSWER_IGNORE};
    case 3: return {ANSWER_YES, ANSWER_NO, ANSWER_CANCEL};
    case 4: return {0, ANSWER_YES, ANSWER_NO};
    case 5: return {0, ANSWER_RETRY, ANSWER_CANCEL};
    default: return {0, 0, ANSWER_OK};
    }
}

} // namespace

unsigned LocalePrimaryLanguage()
{
    // The low ten bits of a Windows language identifier are the primary language, the rest the
    // sublanguage: 0x0407 becomes 0x07.
    return Kivex::LanguageFromEnvironment() & 0x3FF;
}

CMessageBox::CMessageBox(const std::string& rxMessage, const std::string& rxCaption, unsigned axStyle,
                         unsigned axLanguage)
    : CSkinDialog(DialogTemplate::Load(60000), nullptr)
{
    setWindowTitle(QString::fromStdString(rxCaption));
    ItemAs<QLabel>(60001)->setText(QString::fromStdString(rxMessage));
    const unsigned alLanguage = axLanguage ? axLanguage : LocalePrimaryLanguage();
    // Only the low four bits choose the buttons, so a style of 0x24 gives set 4, Yes and No.
    const ButtonSet alSet = ButtonsOf(axStyle & 0xF);
    const std::pair<int, int> alButtons[] = {{60004, alSet.amLeft}, {60003, alSet.amMiddle}, {60002, alSet.amRight}};
    for (const auto& [alId, alAnswer] : alButtons)
    {
        auto* plButton = ItemAs<QAbstractButton>(alId);
        if (alAnswer == 0)
        {
            plButton->setText(QStringLiteral("-"));
            plButton->hide();
            continue;
        }
        plButton->setText(QString::fromStdString(StringTableText(alAnswer, alLanguage)));
        const int alThis = alAnswer;
        // Drops the connections this button already has to the box, so that a click runs only the
        // handler connected next.
        disconnect(plButton, nullptr, this, nullptr);
        connect(plButton, &QAbstractButton::clicked, this, [this, alThis] {
            amAnswer = alThis;
            done(alThis);
        });
    }
    // Esc answers like the right button: Cancel in sets 1, 3 and 5, Ignore in set 2, No in set 4,
    // and OK when that is the only button.
    amEscapeAnswer = alSet.amRight;
}

void CMessageBox::reject()
{
    amAnswer = amEscapeAnswer;
    done(amEscapeAnswer);
}

int SkinMessageBox(const std::string& rxMessage, const std::string& rxCaption, unsigned axStyle, unsigned axLanguage)
{
    const std::string alCaption = rxCaption.empty() ? Kivex::ModuleBaseName("libkivex.so") : rxCaption;
    CMessageBox alBox(rxMessage, alCaption, axStyle, axLanguage);
    alBox.exec();
    return alBox.Answer();
}
