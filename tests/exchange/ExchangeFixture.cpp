/*
 * Builds domain objects with fixed values and turns them into exchange documents, so that tests
 * can compare the text or the table rows exactly. SetUp has to run first, since it prepares the
 * database and registers the exchange classes. Objects from FullJob go through Exported, which
 * hands a callback to Written for the document itself, and the resulting text can be put into the
 * test folder with WriteFile. RowCounts looks at the database file in that same folder.
 */
#include "ExchangeFixture.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "exchange/ExchangeRegistration.h"
#include "platform/storage/StorageFactory.h"
#include "platform/util/XML.h"

#include <boost/make_shared.hpp>

#include <fstream>
#include <sstream>

void ExchangeTest::SetUp()
{
    SettingsDatabaseTest::SetUp();
    RegisterExchangeClasses();
    RegisterExchangeClasses(); // idempotent
}

std::string ExchangeTest::Written(const boost::function<void(XML&)>& rxWrite, const std::string& rxName)
{
    XML alDocument(rxName, "TintWarden", "1.0", "6", XML_TYPE_STREAM);
    rxWrite(alDocument);
    std::ostringstream alOut;
    // The callback has to run before this, as Store writes out what the document holds by then.
    alDocument.Store(alOut);
    return alOut.str();
}

std::string ExchangeTest::Exported(const std::vector<boost::shared_ptr<objectId>>& rxObjects, const std::string& rxName)
{
    return Written(
        [&](XML& rxDocument) {
            // All storages share one document, so the objects appear in it in the order of the
            // vector.
            for (const auto& rlObject : rxObjects)
                StorageFactory::Instance().CreateForObject(rxDocument, rlObject.get(), StorageSwitches())->Store();
        },
        rxName);
}

std::string ExchangeTest::WriteFile(const std::string& rxName, const std::string& rxText) const
{
    const std::string alPath = amFolder.File(rxName);
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before a caller opens the path. Binary mode keeps line ends as they are in the text.
    std::ofstream(alPath, std::ios::binary) << rxText;
    return alPath;
}

boost::shared_ptr<Kunde> ExchangeTest::StoredCustomer(const std::string& rxName) const
{
    auto alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetBezeichnung(String(rxName));
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failed
    // store the test is marked failed but the customer is still returned.
    EXPECT_EQ(alCustomer->Store(), PT_OK);
    return alCustomer;
}

void ExchangeTest::Fix(objectId& rxObject, const char* pxName)
{
    rxObject.SetBezeichnung(String(pxName));
    rxObject.SetZusatzInfo(String(""));
    rxObject.SetOwner("tester");
    rxObject.SetOwnerGroup("");
    rxObject.SetDate(PtDate(2024, 3, 15));
    rxObject.SetTime(PtTime(13, 30, 5));
}

boost::shared_ptr<AuftragId> ExchangeTest::FullJob(const boost::shared_ptr<Kunde>& rxCustomer)
{
    auto alJob = boost::make_shared<AuftragId>(rxCustomer);
    Fix(*alJob, "Red");
    boost::shared_ptr<Auftrag> alBody = alJob->GetAuftrag();
    // The job and its body are separate objects, each with its own name, owner and date, so both
    // are fixed.
    Fix(*alBody, "Red");
    alBody->SetMeasuringCondition(MeasuringCondition());
    for (int i = 0; i < 2; ++i)
    {
        auto alSerie = boost::make_shared<Serie>();
        Fix(*alSerie, i == 0 ? "Red 1" : "Red 2");
        // Gives the two series different spectra: 0.25 for the first, 0.375 for the second.
        alSerie->SetSpectrum(ReflectanceSpectrum(0.25 + 0.125 * i));
        Toleranz alTolerance;
        alTolerance.SetToleranceModus(3);
        alTolerance.SetV(1.5f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        Fix(alTolerance, "");
        alSerie->SetToleranz(alTolerance);
        // The first series gets two samples, 0.30 and 0.31; the second gets none, which covers the
        // empty list.
        for (int k = 0; k < (i == 0 ? 2 : 0); ++k)
        {
            auto alSample = boost::make_shared<Sample>(TPtMesswert(ReflectanceSpectrum(0.3 + 0.01 * k)));
            Fix(*alSample, k == 0 ? "Sample 1" : "Sample 2");
            alSerie->AddSample(alSample);
        }
        alSerie->SetScale(0, 1.25f);
        alSerie->SetDensityFilter(-2);
        alSerie->SetXPosition(7);
        alSerie->SetYPosition(9);
        alBody->AddSerie(alSerie);
    }
    Einstellung& rlSettings = alBody->GetEinstellung();
    for (short alDisplay : {3, 4, 11})
        rlSettings.AddOpenDisplay(alDisplay);
    alBody->SetCurrentDisplay(4);
    // Both window lists start empty, so index 0 below is the job mode window added here.
    alBody->ClearJobModeWindows();
    alBody->ClearSerieModeWindows();
    alBody->AddSerieModeWindow(3, 1);
    alBody->AddJobModeWindow(4, 0);
    boost::shared_ptr<OpenWindow> alWindow;
    alBody->GetJobModeWindow(alWindow, 0);
    alWindow->SetSize(Size(640, 480));
    alWindow->SetPosition(Point(-10, 20));
    alWindow->SetWindowState(Maximized);
    FilterData alFilter;
    // The mode asks for a range, yet FilterDate and LastN are filled too, so every part of the
    // filter has a value to compare.
    alFilter.FilterMode = F_FromDateTimeToDateTime;
    alFilter.FilterDate = PtDate(2024, 3, 1);
    alFilter.FromDate = PtDate(2024, 2, 1);
    alFilter.ToDate = PtDate(2024, 4, 30);
    alFilter.FromTime = PtTime(8, 0, 0);
    alFilter.ToTime = PtTime(17, 45, 30);
    alFilter.LastN = 5;
    Fix(alFilter, "");
    rlSettings.SetFilterData(alFilter);
    rlSettings.SetCheckFactor(1.5f);
    Fix(alBody->GetPaperWhite(), "Paper");
    return alJob;
}

std::map<std::string, int> ExchangeTest::RowCounts() const
{
    std::map<std::string, int> alCounts;
    const CommittedView alView(amFolder.File("tw.db"));
    for (const std::string& rlTable : alView.Tables())
        alCounts[rlTable] = alView.Count(rlTable);
    return alCounts;
}
