// Drops on the job editor's series list: exchange files of standards and
// jobs, CxF3 and older CxF files, dragged colours, and the colour drag out of
// the list. The dialog runs on a working copy of a job with the series
// "Red 1"; what the drops added is read from the job after OK.

#include "DialogFixture.h"

#include "dialogs/AuftragAendernWin.h"
#include "dialogs/FileDropHandlers.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "domain/Standard.h"
#include "exchange/ExchangeRegistration.h"
#include "platform/cxf/CxF3.h"
#include "platform/cxf/CxF3ColorSpecification.h"
#include "platform/cxf/CxF3Object.h"
#include "platform/cxf/CxfBridge.h"
#include "platform/gui/DragQt.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/WindowImpl.h"
#include "platform/instrument/ui/ColorDrag.h"
#include "platform/storage/StorageFactory.h"
#include "platform/util/TextSegment.h"
#include "platform/util/XML.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWindow>
#include <QUrl>

#include <boost/make_shared.hpp>

#include <fstream>
#include <sstream>

namespace
{
// The level is also the value the tests read back: a reference made with 0.375 gives 0.375 as the
// first value of the dropped series' spectrum.
TPtMesswert Reference(const std::string& rxName, double axLevel)
{
    TPtMesswert alValue{ReflectanceSpectrum(axLevel)};
    alValue.SetBezeichnung(String(rxName));
    return alValue;
}

// Takes the names in series order, so one comparison checks the count, the order and the renaming
// of dropped series together.
std::vector<std::string> SeriesNames(const Auftrag& rxJob)
{
    std::vector<std::string> alNames;
    for (const auto& rlSerie : rxJob.GetSeries())
        alNames.push_back(rlSerie->GetBezeichnung().ToStdString());
    return alNames;
}

// Holds a caller's job with one series and builds the files to drop. Each test opens the editor on
// that job, drops while it is open, and compares the job's series names once the editor has ended.
class JobEditorDrop : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        RegisterExchangeClasses();
        pmCustomer = StoreCustomer("ACME");
        pmJob = boost::make_shared<Auftrag>();
        pmJob->SetBezeichnung(String("Red"));
        // "Red 1" is both the first name of the expected lists and the name that the series of the
        // dropped job file collides with.
        pmJob->AddSerie(boost::make_shared<Serie>(Reference("Red 1", 0.25)));
        pmJob->SelectSerie(pmJob->GetSeries().front());
    }
    void TearDown() override
    {
        // The dragged items live in the shared DragServer and not in the dialog, so a test that
        // stops early would hand its colours on to the next one.
        DragServer::Clear();
        DialogTest::TearDown();
    }

    // Opens the editor on the job, runs the steps while it is open, then OK.
    void Edit(std::function<void(AuftragAendernWin&)> axWhileOpen)
    {
        AuftragAendernWin alDialog(pmParent.get(), String("Job"), 0);
        // The steps are queued before Execute, which does not return until the dialog ends.
        // Capturing by reference works because the dialog and the steps outlive that call.
        Later([&] {
            axWhileOpen(alDialog);
            // An ASSERT that fails inside the steps leaves just their own lambda, so OK is still
            // pressed and Execute still returns.
            alDialog.OkHdl(nullptr);
        });
        EXPECT_TRUE(alDialog.Execute(pmJob));
    }
    // Drops the files on the series list as the file manager does.
    static void DropFiles(AuftragAendernWin& rxDialog, const std::vector<std::string>& rxPaths)
    {
        // Declared before the IncomingDrag that points to it, so it is destroyed after it.
        QMimeData alData;
        QList<QUrl> alUrls;
        for (const std::string& rlPath : rxPaths)
            alUrls << QUrl::fromLocalFile(QString::fromStdString(rlPath));
        alData.setUrls(alUrls);
        // The drop event carries no more than a point; the handlers find the files through this
        // object, which must therefore stand while both of them run.
        guiqt::IncomingDrag alIncoming(&alData);
        DropEvent alEvent(Point(20, 20));
        // The question comes before the drop, as in a real drag: 1 means the list would take the
        // files.
        EXPECT_EQ(rxDialog.QueryDropHdl(&alEvent), 1);
        EXPECT_EQ(rxDialog.DropHdl(&alEvent), 0) << "a drop always answers 0";
    }
    std::vector<std::string> NamesAfterDropping(const std::vector<std::string>& rxPaths)
    {
        Edit([&](AuftragAendernWin& rxDialog) { DropFiles(rxDialog, rxPaths); });
        return SeriesNames(*pmJob);
    }

    std::string Write(const std::string& rxName, const std::string& rxText) const
    {
        const std::string alPath = amFolder.File(rxName);
        // The temporary stream closes at the end of this statement, so the file is complete when
        // its path is returned. Binary mode keeps the line ends as they are given.
        std::ofstream(alPath, std::ios::binary) << rxText;
        return alPath;
    }
    // An exchange file of the objects, as the program exports them.
    std::string Exported(const std::string& rxName, const std::string& rxDocument,
                         const std::vector<boost::shared_ptr<objectId>>& rxObjects) const
    {
        // The document's root name tells the kinds apart: "Standards" for standards and "Jobs" for
        // jobs. The text goes through a string stream, so exported and handwritten files are both
        // put on disk by Write.
        XML alDocument(rxDocument, "TintWarden", "1.0", "6", XML_TYPE_STREAM);
        // The factory picks the storage that fits each object. Objects are stored in the order
        // given, which is the order the tests expect the series in.
        for (const auto& rlObject : rxObjects)
            StorageFactory::Instance().CreateForObject(alDocument, rlObject.get(), StorageSwitches())->Store();
        std::ostringstream alOut;
        alDocument.Store(alOut);
        return Write(rxName, alOut.str());
    }
    // Two standards with different levels and with names that are free in the editor, so they
    // should arrive without being renamed.
    std::string StandardsFile(const std::string& rxName) const
    {
        return Exported(rxName, "Standards",
                        {boost::make_shared<Standard>(Reference("Blue 3", 0.125), pmCustomer),
                         boost::make_shared<Standard>(Reference("Green 7", 0.5), pmCustomer)});
    }
    // A job whose three series are named like the editor's own first one and two more.
    std::string JobFile(const std::string& rxName) const
    {
        auto alJob = boost::make_shared<AuftragId>(pmCustomer);
        alJob->SetBezeichnung(String("Other"));
        alJob->GetAuftrag()->SetMeasuringCondition(MeasuringCondition());
        for (const char* plName : {"Red 1", "Red 2", "Red 1-1"})
            alJob->GetAuftrag()->AddSerie(boost::make_shared<Serie>(Reference(plName, 0.375)));
        return Exported(rxName, "Jobs", {alJob});
    }
    std::string CxF3File(const std::string& rxName) const
    {
        const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
        auto alSpecification = CxF3ColorSpecification::CreateCxFColorSpecification();
        alSpecification->SetIlluminant("D65");
        alSpecification->SetObserver("TwoDeg");
        // The specification goes in before the objects because the id returned here is what ties
        // their L*a*b* values to D65 and the two degree observer.
        const std::string alId = alDocument->AddColorSpecification(alSpecification, true);
        for (const char* plName : {"Cyan", "Magenta"})
        {
            auto alObject = CxF3Object::CreateCxFObject();
            alObject->SetName(plName);
            // Both objects have the same colour, so their names are what tells the resulting
            // series apart.
            alObject->AddColorCIELab({50.0, -20.0, -30.0}, alId, plName);
            alDocument->AddObject(alObject);
        }
        const std::string alPath = amFolder.File(rxName);
        // An EXPECT and not an ASSERT, since the function returns a value and an ASSERT can leave
        // only a void one.
        EXPECT_TRUE(alDocument->SaveCxF(alPath));
        return alPath;
    }

    boost::shared_ptr<Kunde> pmCustomer;
    // The caller's job, not the dialog's working copy: drops show up here after OK, while an open
    // dialog has to be asked through GetJob.
    boost::shared_ptr<Auftrag> pmJob;
};
} // namespace

TEST_F(JobEditorDrop, StandardsOfAnExchangeFileBecomeSeriesWhateverTheCaseOfItsExtension)
{
    // The file name is in capitals throughout, so an import that compared the extension by case
    // would find no kind for it.
    EXPECT_EQ(NamesAfterDropping({StandardsFile("ABC.TWSX")}), (std::vector<std::string>{"Red 1", "Blue 3", "Green 7"}));
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

TEST_F(JobEditorDrop, AJobFilesSeriesArriveInOrderWithUniqueNames)
{
    // Dropped "Red 1" meets the editor's own and becomes "Red 1-1"; "Red 2" is free; the file's
    // own "Red 1-1" now meets the renamed one and becomes "Red 1-1-1".
    EXPECT_EQ(NamesAfterDropping({JobFile("three.twjx")}),
              (std::vector<std::string>{"Red 1", "Red 1-1", "Red 2", "Red 1-1-1"}));
    // Index 2 is "Red 2" of the file, made with level 0.375, while the editor's own series was
    // made with 0.25.
    EXPECT_DOUBLE_EQ(pmJob->GetSeries()[2]->GetSpectrum()[0], 0.375) << "the reference of the dropped series";
}

TEST_F(JobEditorDrop, TheObjectsOfACxF3FileBecomeSeriesNamedLikeThem)
{
    EXPECT_EQ(NamesAfterDropping({CxF3File("two.cxf")}), (std::vector<std::string>{"Red 1", "Cyan", "Magenta"}));
    EXPECT_NEAR(pmJob->GetSeries()[1]->GetLab()[0], 50.0, 0.01);
}

TEST_F(JobEditorDrop, TheSamplesOfAnOlderCxFFileBecomeSeries)
{
    // This file is written through CxfBridge but ends in .cxf like the CxF3 one, so the extension
    // alone cannot tell the two formats apart.
    const boost::shared_ptr<CxfBridge> alDocument = CxfBridge::CreateCxF();
    alDocument->AddSample()->SetName("Old Lab");
    alDocument->GetSample(0)->SetLab({60.0, 5.0, 5.0}, "", "D65", "TwoDeg", CXFAuditrixStatus0);
    // The second sample gets a name and no colour, so there is nothing a series could be made
    // from.
    alDocument->AddSample()->SetName("No values");
    const std::string alPath = amFolder.File("older.cxf");
    ASSERT_TRUE(alDocument->Save(alPath));
    EXPECT_EQ(NamesAfterDropping({alPath}), (std::vector<std::string>{"Red 1", "Old Lab"}))
        << "a sample without values is left out";
}

TEST_F(JobEditorDrop, FilesOfOtherKindsAreRefusedWithABox)
{
    // A name without a dot has no extension at all, which is a different case from an unknown one
    // such as .txt.
    const std::string alNoDot = Write("README", "text");
    const std::string alText = Write("notes.txt", "text");
    const String alRefused = TextSegment(String("MyAppDBBackup"))[12];
    // With an empty text the comparison at the end would also accept boxes that say nothing.
    ASSERT_FALSE(alRefused.IsEmpty());
    // One answer for each refused file: the drop goes on to the second file after the first box.
    pmBoxes->Expect(1);
    pmBoxes->Expect(1);
    EXPECT_EQ(NamesAfterDropping({alNoDot, alText}), std::vector<std::string>{"Red 1"});
    EXPECT_EQ(pmBoxes->ShownTexts(), std::vector<std::string>(2, alRefused.ToStdString())) << "the text alone";
}

TEST_F(JobEditorDrop, UnreadableFilesAddNothing)
{
    // The XML stops in the middle of a tag, so it cannot be parsed although its extension is a
    // known one.
    const std::string alBrokenStandards = Write("broken.twsx", "<Standards><cut");
    const std::string alNoObjects = Write("empty.cxf", "<?xml version=\"1.0\"?>\n"
                                                       "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\"/>\n");
    const std::string alMissing = amFolder.File("gone.twjx");
    // One box for three bad files: the cut document and the missing file are passed over silently,
    // and just the CxF3 file without objects is reported.
    pmBoxes->Expect(1);
    // The good file comes last, so it arrives only if none of the three before it ends the loop
    // over the files.
    EXPECT_EQ(NamesAfterDropping({alBrokenStandards, alNoObjects, alMissing, StandardsFile("good.tws")}),
              (std::vector<std::string>{"Red 1", "Blue 3", "Green 7"}))
        << "the readable file of the drop still arrives";
    // The CxF3 file without objects is told as holding no colour, not as a foreign file.
    EXPECT_EQ(pmBoxes->ShownTexts(),
              std::vector<std::string>{(TextSegment(String("CxFDataView"))[0] + "\nempty.cxf").ToStdString()});
}

TEST_F(JobEditorDrop, OnlyTextFilesAndColoursMayDrop)
{
    Edit([&](AuftragAendernWin& rxDialog) {
        const struct
        {
            const char* amType;
            long amAnswer;
        } alCases[] = {{"text/plain", 1}, {"text/uri-list", 1}, {"application/x-tintward-CXF", 1},
                       {"application/x-tintward-Other", 0}, {"image/png", 0}};
        // Both names are registered, so the 0 for "Other" is an answer about the format and not
        // the result of an unknown name.
        Exchange::RegisterFormatName(String("CXF"));
        Exchange::RegisterFormatName(String("Other"));
        for (const auto& rlCase : alCases)
        {
            // A new object for each case, since the types of earlier cases would otherwise stay in
            // it and be offered too.
            QMimeData alData;
            // The path list is set as URLs so that Qt builds the list itself. The test does not
            // create the file, as the question is about the type alone.
            if (std::string(rlCase.amType) == "text/uri-list")
                alData.setUrls({QUrl::fromLocalFile("/tmp/a.twsx")});
            else
                alData.setData(rlCase.amType, QByteArray("x"));
            guiqt::IncomingDrag alIncoming(&alData);
            DropEvent alEvent(Point(5, 5));
            EXPECT_EQ(rxDialog.QueryDropHdl(&alEvent), rlCase.amAnswer) << rlCase.amType;
        }
        QMimeData alNothing;
        guiqt::IncomingDrag alIncoming(&alNothing);
        DropEvent alEvent(Point(5, 5));
        EXPECT_EQ(rxDialog.QueryDropHdl(&alEvent), 0) << "no item";
    });
}

TEST_F(JobEditorDrop, TwoDraggedColoursBecomeTwoSeriesInTheirOrder)
{
    Edit([&](AuftragAendernWin& rxDialog) {
        // Anything still lying in the DragServer would arrive in front of the two colours.
        DragServer::Clear();
        for (const char* plName : {"Drop A", "Drop B"})
        {
            TPtMesswert alValue = Reference(plName, 0.75);
            std::vector<uint8_t> alData;
            ASSERT_TRUE(ColorDrag::ToData(alValue, alData));
            // A new item is begun for the second colour, so that each item holds one colour
            // instead of one item holding the same format twice.
            if (std::string(plName) == "Drop B")
                DragServer::NewItem();
            DragServer::CopyData(alData, ColorDrag::GetFormat());
        }
        // No IncomingDrag stands here: the colours come from the DragServer, the way a drag inside
        // the program delivers them.
        DropEvent alEvent(Point(5, 5));
        EXPECT_EQ(rxDialog.QueryDropHdl(&alEvent), 1);
        rxDialog.DropHdl(&alEvent);
    });
    EXPECT_EQ(SeriesNames(*pmJob), (std::vector<std::string>{"Red 1", "Drop A", "Drop B"}));
}

TEST_F(JobEditorDrop, ASeriesDragsOutAsItsColourAndAFileDroppedAfterwardsImports)
{
    pmJob->AddSerie(boost::make_shared<Serie>(Reference("Red 2", 0.5)));
    const std::string alStandards = StandardsFile("s.twsx");
    Edit([&](AuftragAendernWin& rxDialog) {
        // The line is selected without calling SeriesSelectHdl, so "Red 1" is still the job's
        // current series until StartDragHdl makes the selected one current.
        rxDialog.GetSeriesList().SelectEntryPos(1);
        EXPECT_EQ(rxDialog.StartDragHdl(nullptr), 1);
        EXPECT_EQ(rxDialog.GetJob()->GetCurrentSerie()->GetBezeichnung(), String("Red 2")) << "the selected line";
        ASSERT_TRUE(DragServer::HasFormat(0, ColorDrag::GetFormat()));
        TPtMesswert alDragged;
        ASSERT_TRUE(ColorDrag::FromData(DragServer::PasteData(0, ColorDrag::GetFormat()), alDragged));
        EXPECT_EQ(alDragged.GetBezeichnung(), String("Red 2"));

        // A drop while the colour drag lasts is a move to its gap: nothing is added.
        DropEvent alToTop(Point(5, 0));
        // Height 0 lies at the first line, so "Red 2" goes in front of "Red 1".
        EXPECT_EQ(rxDialog.DropHdl(&alToTop), 0) << "moved to the first place";
        EXPECT_EQ(SeriesNames(*rxDialog.GetJob()), (std::vector<std::string>{"Red 2", "Red 1"}));

        // Ending the drag empties the DragServer. If the drag were still taken as running, the
        // file drop that follows would count as a move and import nothing.
        EXPECT_EQ(rxDialog.EndDragHdl(nullptr), 1);
        EXPECT_EQ(DragServer::GetItemCount(), 0);
        DropFiles(rxDialog, {alStandards});
    });
    EXPECT_EQ(SeriesNames(*pmJob), (std::vector<std::string>{"Red 2", "Red 1", "Blue 3", "Green 7"}))
        << "imported after the drag";
}

TEST_F(JobEditorDrop, CancelLeavesTheCallersJobAsItWas)
{
    const std::string alStandards = StandardsFile("s.twsx");
    // The dialog is built here because Edit ends with OK, and this test has to end with Cancel.
    AuftragAendernWin alDialog(pmParent.get(), String("Job"), 0);
    Later([&] {
        DropFiles(alDialog, {alStandards});
        // One series of its own and two standards make 3. This shows that the drop did work, so
        // the unchanged job below is owed to Cancel.
        EXPECT_EQ(alDialog.GetJob()->GetNrOfSeries(), 3);
        alDialog.CancelHdl(nullptr);
    });
    EXPECT_FALSE(alDialog.Execute(pmJob));
    EXPECT_EQ(SeriesNames(*pmJob), std::vector<std::string>{"Red 1"});
}

TEST_F(JobEditorDrop, AReadOnlyEditorTakesNoDrop)
{
    const std::string alStandards = StandardsFile("s.twsx");
    AuftragAendernWin alDialog(pmParent.get(), String("Job"), 0);
    alDialog.SetReadOnly();
    // DropHdl is called without QueryDropHdl, and DropFiles is not used because it expects the
    // answer 1: the drop itself has to leave a read-only job alone.
    Later([&] {
        QMimeData alData;
        alData.setUrls({QUrl::fromLocalFile(QString::fromStdString(alStandards))});
        guiqt::IncomingDrag alIncoming(&alData);
        DropEvent alEvent(Point(20, 20));
        alDialog.DropHdl(&alEvent);
        EXPECT_EQ(alDialog.GetJob()->GetNrOfSeries(), 1);
        alDialog.CancelHdl(nullptr);
    });
    alDialog.Execute(pmJob);
    EXPECT_EQ(SeriesNames(*pmJob), std::vector<std::string>{"Red 1"});
}

TEST_F(JobEditorDrop, AFileDroppedOnTheSeriesListArrivesThroughTheList)
{
    const std::string alStandards = StandardsFile("ABC.TWSX");
    Edit([&](AuftragAendernWin& rxDialog) {
        JobSeriesListBox& rlList = rxDialog.GetSeriesList();
        QMimeData alData;
        alData.setUrls({QUrl::fromLocalFile(QString::fromStdString(alStandards))});
        QWidget* plFrame = guiqt::FrameOf(&rxDialog);
        // The events go to the native window, as those of the platform do, so the frame must have
        // one already.
        ASSERT_TRUE(plFrame && plFrame->windowHandle());
        // Event positions count from the frame's corner, so a point inside the list, 30 across and
        // 5 down, is converted first.
        const QPoint alAt = guiqt::OutputOf(&rlList)->mapTo(plFrame, QPoint(30, 5));
        // The enter event comes before the drop and must be accepted, which is the order Qt keeps
        // in a real drag.
        QDragEnterEvent alEnter(alAt, Qt::CopyAction, &alData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plFrame->windowHandle(), &alEnter);
        EXPECT_TRUE(alEnter.isAccepted());
        QDropEvent alDrop(alAt, Qt::CopyAction, &alData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plFrame->windowHandle(), &alDrop);
        // The list is read while the dialog is open: the import has to fill the list box again,
        // not merely add two series to the job.
        EXPECT_EQ(rlList.GetEntryCount(), 3) << "the list shows the new series";
    });
    EXPECT_EQ(SeriesNames(*pmJob), (std::vector<std::string>{"Red 1", "Blue 3", "Green 7"}));
}
