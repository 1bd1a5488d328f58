#pragma once
// Message boxes. Every box runs through one replaceable runner: the program
// installs the Qt runner, tests a scripted one. With no runner a box answers
// its cancel (or no) answer and is logged.

#include "platform/base/String.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class Window;

// Answers of Execute.
enum BoxAnswer : short { RET_CANCEL = 0, RET_OK = 1, RET_YES = 2, RET_NO = 3, RET_RETRY = 4 };

// Button sets (style bits); other bits of a style (default button, title) pass through.
constexpr long WB_OK = 0x10;
constexpr long WB_OK_CANCEL = 0x20;
constexpr long WB_YES_NO = 0x40;
constexpr long WB_YES_NO_CANCEL = 0x80;
constexpr long WB_RETRY_CANCEL = 0x100;
constexpr long WB_BUTTONS_MASK = 0x1F0;

enum class BoxKind { Message, Info, Warning, Error, Query };

struct BoxRequest
{
    BoxKind amKind = BoxKind::Message;
    Window* pmParent = nullptr;
    long amStyle = WB_OK;
    String amTitle;
    String amText;
};

// The answers a box with this style can give, in button order.
std::vector<short> BoxAnswersForStyle(long axStyle);
// The answer of closing the box without choosing: Cancel, else No, else OK.
short BoxCancelAnswer(long axStyle);
const char* BoxKindName(BoxKind axKind);
// A box nobody is shown: its text is logged, and it gives its Cancel answer.
// Also written to stderr where the run has nobody to see a box (axToStderr).
short AnswerUnshown(const BoxRequest& rxRequest, const std::string& rxWhy = "", bool axToStderr = false);

class BoxRunner
{
public:
    virtual ~BoxRunner() = default;
    virtual short Run(const BoxRequest& rxRequest) = 0;

    // An empty runner restores the default.
    static void Install(const boost::shared_ptr<BoxRunner>& rxRunner);
    static boost::shared_ptr<BoxRunner> Installed();
};

class MessBox
{
public:
    MessBox(Window* pxParent, long axStyle, const String& rxTitle, const String& rxText);
    virtual ~MessBox() = default;
    short Execute();
    void SetText(const String& rxTitle) { amRequest.amTitle = rxTitle; }
    void SetMessText(const String& rxText) { amRequest.amText = rxText; }
    const String& GetMessText() const { return amRequest.amText; }
    long GetStyle() const { return amRequest.amStyle; }

protected:
    MessBox(BoxKind axKind, Window* pxParent, long axStyle, const String& rxText);

private:
    BoxRequest amRequest;
};

class InfoBox : public MessBox
{
public:
    InfoBox(Window* pxParent, const String& rxText) : MessBox(BoxKind::Info, pxParent, WB_OK, rxText) {}
};

class WarningBox : public MessBox
{
public:
    WarningBox(Window* pxParent, long axStyle, const String& rxText)
        : MessBox(BoxKind::Warning, pxParent, axStyle, rxText) {}
};

class ErrorBox : public MessBox
{
public:
    ErrorBox(Window* pxParent, long axStyle, const String& rxText)
        : MessBox(BoxKind::Error, pxParent, axStyle, rxText) {}
};

class QueryBox : public MessBox
{
public:
    QueryBox(Window* pxParent, long axStyle, const String& rxText)
        : MessBox(BoxKind::Query, pxParent, axStyle, rxText) {}
};
