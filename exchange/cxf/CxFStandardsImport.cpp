/*
 * Turns the content of a CxF file into standards appended to the caller's list.
 * ImportStandardsFromCxFFile tries the CxF3 reader first and hands the document to the job or the
 * object method; a file it does not load goes to the older reader, whose sample sets and job
 * series are both read. The conversion itself is left to CxfStandardMaker, which answers an
 * unusable object with an empty pointer and a message. After reading, the name check runs over the
 * whole list and repeated messages of this run are dropped. The methods that show progress set the
 * abort flag and look at it before each further item.
 */
#include "exchange/cxf/CxFStandardsImport.h"

#include "domain/Standard.h"
#include "exchange/cxf/CxfStandardMaker.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/cxf/CxF3.h"
#include "platform/cxf/CxfBridge.h"
#include "platform/util/TextSegment.h"
#include "platform/util/WaitVisualizer.h"
#include "sql/ObjectImportCheckStandard.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace
{
// More than this many items show the progress window, from the third on.
constexpr std::size_t cgQuietCount = 20;

// The progress window of one import step, shown only for long steps.
class StepProgress
{
public:
    explicit StepProgress(std::size_t axCount)
        : amCount(axCount), amTexts("SelectObject"),
          amWindow(RegisterTopWindow::GetActiveTopWindow(), amTexts[26], amTexts[28], true, false),
          amItemText(amTexts[29])
    {
    }

    // After item i; answers whether the user aborted.
    bool Report(std::size_t i)
    {
        amWindow.DisplayProgress(amItemText + String(std::to_string(i)));
        // Tests for equality, so Show is called once, at the third item, and not again for every
        // later one.
        if (i == 2 && amCount > cgQuietCount)
            amWindow.Show();
        return amWindow.Aborted();
    }

private:
    // Members are initialised in this order, and amWindow and amItemText read amTexts in the
    // constructor, so amTexts has to stay above both.
    std::size_t amCount;
    TextSegment amTexts;
    WaitVisualizer amWindow;
    const String amItemText; // looked up once, not per item
};
} // namespace

bool CxFStandardsImport::ImportStandardsFromCxFFile(const std::string& rxPath, Objects& rxResult, bool& rxAborted,
                                                    Messages& rxMessages)
{
    WaitHandler alWait(true);
    rxAborted = false;
    // Marks where this run's messages begin; the clean-up below must not touch those the caller
    // already had.
    const std::size_t alFirstMessage = rxMessages.size();
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    if (alDocument->LoadCxF(rxPath))
    {
        // Job entries take precedence: a document with jobs gives standards only for the objects
        // its entries name, not for the others.
        if (!alDocument->GetJobs().empty())
            ImportStandardsFromCxF3Jobs(alDocument, rxAborted, rxResult, rxMessages);
        else
            ImportStandardsFromCxF3Objects(alDocument, rxAborted, rxResult, rxMessages);
    }
    else
    {
        const boost::shared_ptr<CxfBridge> alOlder = CxfBridge::OpenCxF(rxPath);
        ImportStandardsFromCxFSampleSets(alOlder, rxAborted, rxResult, rxMessages);
        ImportStandardsFromCxFJobs(alOlder, rxResult, rxMessages);
    }
    // Every object of the list, those held before first: their names are
    // reserved for the ones read now.
    ObjectImportCheckStandard alCheck;
    for (const boost::shared_ptr<objectId>& rlObject : rxResult)
        alCheck.CheckObject(*rlObject);
    // An object that several job entries name is reported once for the file.
    auto alEnd = rxMessages.begin() + std::ptrdiff_t(alFirstMessage);
    // Compacts in place: from alFirstMessage up to alEnd stand the messages kept so far, and alAt
    // runs ahead. With A, B, A, C the second A is found and skipped, C moves into its place and
    // the erase cuts the last slot, leaving A, B, C in their first order.
    for (auto alAt = alEnd; alAt != rxMessages.end(); ++alAt)
        if (std::find(rxMessages.begin() + std::ptrdiff_t(alFirstMessage), alEnd, *alAt) == alEnd)
        {
            // Before the first duplicate both iterators are equal, and moving a string onto itself
            // could lose its text.
            if (alAt != alEnd)
                *alEnd = std::move(*alAt);
            ++alEnd;
        }
    rxMessages.erase(alEnd, rxMessages.end());
    return true;
}

void CxFStandardsImport::ImportStandardsFromCxF3Objects(const boost::shared_ptr<CxF3>& rxDocument, bool& rxAborted,
                                                        Objects& rxResult, Messages& rxMessages)
{
    rxAborted = false;
    // An empty document returns before the progress window is built.
    const std::vector<boost::shared_ptr<CxF3Object>> alObjects = rxDocument->GetObjects();
    if (alObjects.empty())
        return;
    rxResult.reserve(rxResult.size() + alObjects.size());
    StepProgress alProgress(alObjects.size());
    for (std::size_t i = 0; !rxAborted && i < alObjects.size(); ++i)
    {
        // An object that gives no standard still counts as progress. Since the abort is asked for
        // after the item, the standard just read stays in the result.
        if (boost::shared_ptr<Standard> alStandard = CxfStandardMaker::FromObject(alObjects[i], rxDocument, rxMessages))
            rxResult.push_back(alStandard);
        rxAborted = alProgress.Report(i);
    }
}

void CxFStandardsImport::ImportStandardsFromCxF3Jobs(const boost::shared_ptr<CxF3>& rxDocument, bool& rxAborted,
                                                     Objects& rxResult, Messages& rxMessages)
{
    rxAborted = false;
    for (const boost::shared_ptr<CxF3Job>& rlJob : rxDocument->GetJobs())
    {
        // A negative count is taken as 0; converted to std::size_t it would become a huge number
        // and make reserve throw.
        const int n = rlJob->GetNrOfEntries();
        rxResult.reserve(rxResult.size() + std::size_t(n < 0 ? 0 : n));
        // Each job gets its own progress, but the abort flag is shared: once set, the inner loop
        // of every later job ends before its first entry.
        StepProgress alProgress(std::size_t(n < 0 ? 0 : n));
        for (int k = 0; !rxAborted && k < n; ++k)
        {
            // Entries refer to objects by identifier, so two entries naming one object give two
            // separate standards, each with its own tolerance.
            if (const boost::shared_ptr<CxF3Object> plObject = rxDocument->FindObject(rlJob->GetEntryObjectId(k)))
                if (boost::shared_ptr<Standard> alStandard =
                        CxfStandardMaker::FromObject(plObject, rxDocument, rxMessages))
                {
                    // Set after the conversion, so that the entry's tolerance replaces the one the
                    // new standard has from it.
                    alStandard->SetToleranz(Toleranz(rlJob->GetEntryTolerance(k)));
                    rxResult.push_back(alStandard);
                }
            rxAborted = alProgress.Report(std::size_t(k));
        }
    }
}

void CxFStandardsImport::ImportStandardsFromCxFSampleSets(const boost::shared_ptr<CxfBridge>& rxDocument,
                                                          bool& rxAborted, Objects& rxResult, Messages& rxMessages)
{
    rxAborted = false;
    for (int s = 0; s < rxDocument->GetNrOfSampleSets(); ++s)
    {
        // GetNrOfSamples and GetSample take no set number and work on the selected set, so the
        // selection has to come first.
        rxDocument->SelectSampleSet(s);
        const int n = rxDocument->GetNrOfSamples();
        StepProgress alProgress(std::size_t(n < 0 ? 0 : n));
        for (int k = 0; !rxAborted && k < n; ++k)
        {
            if (const boost::shared_ptr<CXFSample> plSample = rxDocument->GetSample(k))
            {
                // Must precede the conversion, which builds the standard from the renamed sample.
                PrependCxFSetName(rxDocument, s, plSample);
                if (boost::shared_ptr<Standard> alStandard = CxfStandardMaker::FromSample(plSample, rxMessages))
                    rxResult.push_back(alStandard);
            }
            rxAborted = alProgress.Report(std::size_t(k));
        }
    }
}

void CxFStandardsImport::ImportStandardsFromCxFJobs(const boost::shared_ptr<CxfBridge>& rxDocument, Objects& rxResult,
                                                    Messages& rxMessages)
{
    for (const boost::shared_ptr<CXFJob>& rlJob : rxDocument->GetJobs())
        for (const boost::shared_ptr<CXFSerie>& rlSerie : rlJob->GetSeries())
            if (boost::shared_ptr<Standard> alStandard = CxfStandardMaker::FromSample(rlSerie->GetReference(), rxMessages))
                rxResult.push_back(alStandard);
}

void CxFStandardsImport::PrependCxFSetName(const boost::shared_ptr<CxfBridge>& rxDocument, int axSet,
                                           const boost::shared_ptr<CXFSample>& rxSample)
{
    // Changes the sample itself, so it may run only once per sample: a second call would turn "Lab
    // - Red" into "Lab - Lab - Red". With a single set the name stays "Red".
    if (rxDocument->GetNrOfSampleSets() > 1)
        rxSample->SetName(rxDocument->GetSampleSetName(axSet) + " - " + rxSample->GetName());
}
