/*
 * A box only fills in a request; Execute hands it to the installed runner, or logs it and gives
 * the answer of closing the box when there is none. That answer is derived from the button bits of
 * the style, so an unshown box answers only what its buttons could have given.
 */
#include "platform/base/Boxes.h"

#include "platform/base/InstalledSlot.h"
#include "platform/base/LogFile.h"

#include <cstdio>

namespace
{
InstalledSlot<BoxRunner> agRunner;
} // namespace

std::vector<short> BoxAnswersForStyle(long axStyle)
{
    // Bits outside the mask are ignored: 0x1040 & 0x1F0 is 0x40, Yes and No. A mix of button bits
    // such as 0x60 matches no case and gives OK alone.
    switch (axStyle & WB_BUTTONS_MASK)
    {
    case WB_OK_CANCEL: return {RET_OK, RET_CANCEL};
    case WB_YES_NO: return {RET_YES, RET_NO};
    case WB_YES_NO_CANCEL: return {RET_YES, RET_NO, RET_CANCEL};
    case WB_RETRY_CANCEL: return {RET_RETRY, RET_CANCEL};
    default: return {RET_OK};
    }
}

short BoxCancelAnswer(long axStyle)
{
    auto alAnswers = BoxAnswersForStyle(axStyle);
    // The wanted answer is the outer loop so that Cancel wins over No whatever the button order:
    // Yes, No, Cancel gives RET_CANCEL, though No comes first.
    for (short alWanted : {short(RET_CANCEL), short(RET_NO)})
        for (short alAnswer : alAnswers)
            if (alAnswer == alWanted)
                return alAnswer;
    return RET_OK;
}

const char* BoxKindName(BoxKind axKind)
{
    switch (axKind)
    {
    case BoxKind::Info: return "InfoBox";
    case BoxKind::Warning: return "WarningBox";
    case BoxKind::Error: return "ErrorBox";
    case BoxKind::Query: return "QueryBox";
    default: return "MessBox";
    }
}

void BoxRunner::Install(const boost::shared_ptr<BoxRunner>& rxRunner)
{
    agRunner.Install(rxRunner);
}

boost::shared_ptr<BoxRunner> BoxRunner::Installed()
{
    return agRunner.Installed();
}

MessBox::MessBox(Window* pxParent, long axStyle, const String& rxTitle, const String& rxText)
{
    amRequest.amKind = BoxKind::Message;
    amRequest.pmParent = pxParent;
    amRequest.amStyle = axStyle;
    amRequest.amTitle = rxTitle;
    amRequest.amText = rxText;
}

MessBox::MessBox(BoxKind axKind, Window* pxParent, long axStyle, const String& rxText)
    : MessBox(pxParent, axStyle, String(), rxText)
{
    // Set after the delegated constructor, which has put BoxKind::Message there.
    amRequest.amKind = axKind;
}

short AnswerUnshown(const BoxRequest& rxRequest, const std::string& rxWhy, bool axToStderr)
{
    const short alAnswer = BoxCancelAnswer(rxRequest.amStyle);
    // rxWhy follows "not shown" directly, so it must bring its own leading space or punctuation.
    const std::string alLine = std::string(BoxKindName(rxRequest.amKind)) + " not shown" + rxWhy + ", answered "
                               + std::to_string(alAnswer) + ": " + rxRequest.amText.ToStdString();
    LogFile::Instance().Write(alLine, "Box");
    if (axToStderr)
        std::fprintf(stderr, "%s\n", alLine.c_str());
    return alAnswer;
}

short MessBox::Execute()
{
    if (auto plRunner = BoxRunner::Installed())
        return plRunner->Run(amRequest);
    return AnswerUnshown(amRequest);
}
