#pragma once
// Reports of failed conditions and of errors with their source position.
// The report is logged, then handed to a replaceable sink: the program's sink
// shows it in an error box and may end the process; the default sink records it.

#include <boost/shared_ptr.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class ReportSink
{
public:
    virtual ~ReportSink() = default;
    // axBoxText is the report with the quit question; answer 2 ends the process.
    virtual short Show(const std::string& rxReport, const std::string& rxBoxText) = 0;
    // Called after answer 2, just before the process ends through exit.
    virtual void BeforeExit() {}

    // An empty sink restores the default recording sink.
    static void Install(const boost::shared_ptr<ReportSink>& rxSink);
    static boost::shared_ptr<ReportSink> Installed();
};

// Keeps every report; answers "continue".
class RecordingReportSink : public ReportSink
{
public:
    short Show(const std::string& rxReport, const std::string& rxBoxText) override;
    const std::vector<std::string>& Reports() const { return amReports; }
    void Clear() { amReports.clear(); }

private:
    std::vector<std::string> amReports;
};

// Shows the report in an error box with Yes and No through the box runner.
// Before a "Yes" ends the process, the given call lets go of what the run
// still holds (its threads, and objects whose services static destruction
// ends first), so that the exit runs safely.
class BoxReportSink : public ReportSink
{
public:
    explicit BoxReportSink(std::function<void()> axBeforeExit = {}) : amBeforeExit(std::move(axBeforeExit)) {}
    short Show(const std::string& rxReport, const std::string& rxBoxText) override;
    void BeforeExit() override;

private:
    std::function<void()> amBeforeExit;
};

// Thrown after the report by the assertions of the database layers, so that
// the transaction rolls back instead of storing a half-written object.
class AssertionException : public std::logic_error
{
public:
    explicit AssertionException(const std::string& rxReport) : std::logic_error(rxReport) {}
};

std::string AssertionReportText(const char* pxCondition, const char* pxFile, long axLine);
std::string ErrorReportText(const char* pxMessage, const char* pxFile, long axLine);

// Report, then continue (unless the user chose to quit).
void ShowAssertionDialog(const char* pxCondition, const char* pxFile, long axLine);
void ShowErrorDialog(const char* pxMessage, const char* pxFile, long axLine);

// Report, then throw AssertionException: for the mappers and the database engine.
[[noreturn]] void ShowDataAssertion(const char* pxCondition, const char* pxFile, long axLine);
[[noreturn]] void ShowDataError(const char* pxMessage, const char* pxFile, long axLine);

// The report of a failed condition, with this file's base name given by the caller.
#define TW_ASSERT(condition, file) \
    do { if (!(condition)) ShowAssertionDialog(#condition, file, __LINE__); } while (false)
#define TW_DATA_ASSERT(condition, file) \
    do { if (!(condition)) ShowDataAssertion(#condition, file, __LINE__); } while (false)
