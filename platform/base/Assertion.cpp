/*
 * Failed conditions and errors become a report text that takes one path: it is logged, shown to
 * the installed sink, and ends the process only if the sink answers RET_YES. On another answer the
 * dialog functions return to their caller, while the data functions throw the same text as an
 * exception. The sink sits in one slot guarded by a mutex.
 */
#include "platform/base/Assertion.h"

#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"

#include <cstdlib>
#include <mutex>

namespace
{
std::mutex agSinkMutex;
boost::shared_ptr<ReportSink> agSink;

const char* const cgQuitQuestion = "\n\nQuit application?";

// A null pointer gives an empty text, as building a std::string from null is undefined.
std::string Text(const char* pxText)
{
    return pxText ? pxText : "";
}

void Report(const std::string& rxReport)
{
    LogFile::Instance().Write(rxReport, "");
    LogFile::Instance().Flush();
    // The local pointer keeps this sink alive through Show and BeforeExit, even if another thread
    // installs a different one meanwhile.
    const boost::shared_ptr<ReportSink> plSink = ReportSink::Installed();
    if (plSink->Show(rxReport, rxReport + cgQuitQuestion) != RET_YES)
        return;
    plSink->BeforeExit();
    LogFile::Instance().Flush();
    std::exit(-1);
}
} // namespace

void ReportSink::Install(const boost::shared_ptr<ReportSink>& rxSink)
{
    std::lock_guard alLock(agSinkMutex);
    agSink = rxSink;
}

boost::shared_ptr<ReportSink> ReportSink::Installed()
{
    std::lock_guard alLock(agSinkMutex);
    if (!agSink)
        agSink.reset(new RecordingReportSink);
    return agSink;
}

short RecordingReportSink::Show(const std::string& rxReport, const std::string&)
{
    amReports.push_back(rxReport);
    return RET_NO;
}

short BoxReportSink::Show(const std::string&, const std::string& rxBoxText)
{
    // With no box runner installed, the Yes/No box answers RET_NO (3), so the program goes on.
    return ErrorBox(nullptr, WB_YES_NO, String(rxBoxText)).Execute();
}

void BoxReportSink::BeforeExit()
{
    if (amBeforeExit)
        amBeforeExit();
}

std::string AssertionReportText(const char* pxCondition, const char* pxFile, long axLine)
{
    return "*****ASSERT*****\nCondition:\n" + Text(pxCondition) + "\n failed\nfile: " + Text(pxFile)
           + "\nline: " + std::to_string(axLine);
}

std::string ErrorReportText(const char* pxMessage, const char* pxFile, long axLine)
{
    return "*****ERROR*****\n" + Text(pxMessage) + "\nfile: " + Text(pxFile) + "\nline: " + std::to_string(axLine);
}

void ShowAssertionDialog(const char* pxCondition, const char* pxFile, long axLine)
{
    Report(AssertionReportText(pxCondition, pxFile, axLine));
}

void ShowErrorDialog(const char* pxMessage, const char* pxFile, long axLine)
{
    Report(ErrorReportText(pxMessage, pxFile, axLine));
}

void ShowDataAssertion(const char* pxCondition, const char* pxFile, long axLine)
{
    std::string alReport = AssertionReportText(pxCondition, pxFile, axLine);
    Report(alReport);
    throw AssertionException(alReport);
}

void ShowDataError(const char* pxMessage, const char* pxFile, long axLine)
{
    std::string alReport = ErrorReportText(pxMessage, pxFile, axLine);
    Report(alReport);
    throw AssertionException(alReport);
}
