#include "ExchangeFixture.h"

#include "domain/AuftragId.h"
#include "domain/CustomerQuery.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "exchange/DatabaseStorage.h"
#include "platform/storage/FileImporter.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/storage/ObjectImportCheckFactory.h"
#include "platform/storage/StorageFactory.h"

#include <boost/make_shared.hpp>

#include "platform/util/XML.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace
{
std::string Customers(const std::string& rxBody, const std::string& rxName = "Customers")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document name=\"" + rxName +
           "\" application=\"TintWarden\" applicationVersion=\"1.0\" version=\"6\">" + rxBody + "</Document>\n";
}

std::string Customer(const std::string& rxName, const std::string& rxRest = "<IsCustomer>true</IsCustomer>"
                                                                          "<DirectoryName/><Address>Main St</Address>")
{
    return "<Customer><Object><Designation>" + rxName +
           "</Designation><Info/><Owner/><OwnerGroup/><Date>20240315</Date><Time>133005</Time></Object>" + rxRest +
           "</Customer>";
}

std::string JobFixture()
{
    std::ifstream alIn(std::string(TW_TEST_DATA) + "/exchange/job.twjx", std::ios::binary);
    std::ostringstream alText;
    alText << alIn.rdbuf();
    return alText.str();
}

std::string Replaced(std::string axText, const std::string& rxFrom, const std::string& rxTo)
{
    const std::size_t alAt = axText.find(rxFrom);
    EXPECT_NE(alAt, std::string::npos) << rxFrom;
    if (alAt != std::string::npos)
        axText.replace(alAt, rxFrom.size(), rxTo);
    return axText;
}

std::vector<std::string> Names(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    std::vector<std::string> alNames;
    for (const auto& rlObject : rxObjects)
        alNames.push_back(rlObject->GetBezeichnung().ToStdString());
    return alNames;
}

struct BadInput
{
    const char* pmName;
    ClassIDTYPE amClass;
    std::string amText; // empty: the file is a folder
    const char* pmCause;
};
} // namespace

TEST_F(ExchangeTest, BadInputGivesFalseAMessageAndNoChange)
{
    StoredCustomer("ACME");
    const std::string alJob = JobFixture();
    const std::vector<BadInput> alCases = {
        {"truncated", ClassIDs::AuftragId, alJob.substr(0, alJob.size() / 2), "not well-formed"},
        {"external-entity", ClassIDs::Kunde,
         "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
             Customers(Customer("&x;")).substr(39),
         "document type"},
        {"billion-laughs", ClassIDs::Kunde,
         "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
         "<Document name=\"Customers\" version=\"6\">&b;</Document>",
         "document type"},
        {"latin-1", ClassIDs::Kunde,
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Document name=\"Customers\" version=\"6\"/>", "ISO-8859-1"},
        {"invalid-utf8", ClassIDs::Kunde, Customers(Customer("M\xFCller")), "UTF-8"},
        {"long-too-big", ClassIDs::AuftragId, Replaced(alJob, "<CurrentDisplay>4<", "<CurrentDisplay>99999999999<"),
         "CurrentDisplay: \"99999999999\" is not a 32-bit number"},
        {"double-infinite", ClassIDs::AuftragId, Replaced(alJob, "<CheckFactor>1.50000<", "<CheckFactor>1e999<"),
         "CheckFactor: \"1e999\" is not a finite number"},
        {"unknown-enum", ClassIDs::AuftragId, Replaced(alJob, "<Observer>TenDeg</Observer>\n      <Phys", "<Observer>Sideways</Observer>\n      <Phys"),
         "Unknown String"},
        {"bad-time", ClassIDs::AuftragId, Replaced(alJob, "<FilterToDateTime>174530<", "<FilterToDateTime>246000<"),
         "FilterToDateTime: \"246000\" is not a valid time"},
        {"missing-element", ClassIDs::Kunde, Customers(Customer("ACME", "<IsCustomer>true</IsCustomer><Address/>")),
         "Document/Customer/DirectoryName"},
        {"directory", ClassIDs::Kunde, "", "not a regular file"},
        {"standards-as-jobs", ClassIDs::AuftragId, Customers("", "Standards"), "not a file of Jobs"},
        {"second-object-bad", ClassIDs::Kunde,
         Customers(Customer("Good") + Customer("Bad", "<IsCustomer>maybe</IsCustomer>")), "true or false"},
    };
    const auto alCounts = RowCounts();
    for (const BadInput& rlCase : alCases)
    {
        std::string alPath = amFolder.File(std::string(rlCase.pmName) + ".twx");
        if (rlCase.amText.empty())
            std::filesystem::create_directory(alPath);
        else
            WriteFile(std::string(rlCase.pmName) + ".twx", rlCase.amText);
        FileImporter alImporter(rlCase.amClass);
        EXPECT_FALSE(alImporter.Import(alPath)) << rlCase.pmName;
        EXPECT_TRUE(alImporter.GetObjects().empty()) << rlCase.pmName;
        ASSERT_EQ(alImporter.GetMessages().size(), 1u) << rlCase.pmName;
        const std::string alMessage = alImporter.GetMessages()[0].ToStdString();
        EXPECT_EQ(alMessage.rfind(alPath, 0), 0u) << alMessage;
        EXPECT_NE(alMessage.find(rlCase.pmCause), std::string::npos) << rlCase.pmName << ": " << alMessage;
        EXPECT_EQ(alMessage.find("root:"), std::string::npos) << "no file content leaks";
    }
    EXPECT_EQ(RowCounts(), alCounts);
}

TEST_F(ExchangeTest, NamesWithQuotesAndLineBreaksRoundTripThroughTheDatabase)
{
    const std::vector<std::string> alNames = {"O'Brien \"100%\"", "a;b -- c", "tab\there", "two\nlines",
                                              "  spaced  ", "50% _x_ *"};
    std::vector<boost::shared_ptr<objectId>> alCustomers;
    for (const std::string& rlName : alNames)
    {
        auto alCustomer = boost::make_shared<Kunde>();
        alCustomer->SetBezeichnung(String(rlName));
        alCustomer->SetAddress("Line 1\nLine 2");
        alCustomers.push_back(alCustomer);
    }
    const std::string alPath = WriteFile("names.twcx", Exported(alCustomers, "Customers"));
    FileImporter alImporter(ClassIDs::Kunde);
    ASSERT_TRUE(alImporter.Import(alPath));
    EXPECT_EQ(Names(alImporter.GetObjects()), alNames);
    std::vector<String> alMessages;
    ASSERT_TRUE(DatabaseStorage::StoreObjects(alImporter.GetObjects(), {}, alMessages));
    for (const std::string& rlName : alNames)
    {
        CustomerQuery alQuery;
        alQuery.SetNameCondition(rlName);
        const auto alFound = alQuery.Execute(false);
        ASSERT_EQ(alFound.size(), 1u) << rlName;
        EXPECT_EQ(alFound[0]->GetBezeichnung().ToStdString(), rlName);
        EXPECT_EQ(boost::dynamic_pointer_cast<Kunde>(alFound[0])->GetAddress(), "Line 1\nLine 2");
    }
}

TEST_F(ExchangeTest, JobsOfAnUnknownCustomerShareOneDefaultAndAreRenamed)
{
    auto alAcme = StoredCustomer("ACME");
    auto alStored = FullJob(alAcme);
    ASSERT_EQ(alStored->Store(), PT_OK); // "Red"
    const std::string alJob = Replaced(JobFixture(), "<Customer>ACME</Customer>", "<Customer>Nobody</Customer>");
    const std::string alTwo = Replaced(alJob, "</Job>\n</Document>", "</Job>\n" + alJob.substr(alJob.find("  <Job>")));
    const std::string alPath = WriteFile("two.twjx", alTwo);

    const auto alCounts = RowCounts();
    FileImporter alImporter(ClassIDs::AuftragId);
    ASSERT_TRUE(alImporter.Import(alPath)) << alImporter.GetMessages()[0].ToStdString();
    ASSERT_EQ(alImporter.GetObjects().size(), 2u);
    EXPECT_EQ(RowCounts(), alCounts) << "reading alone writes no row";
    auto alFirst = boost::dynamic_pointer_cast<AuftragId>(alImporter.GetObjects()[0]);
    auto alSecond = boost::dynamic_pointer_cast<AuftragId>(alImporter.GetObjects()[1]);
    ASSERT_TRUE(alFirst->GetKunde());
    EXPECT_EQ(alFirst->GetKunde()->GetBezeichnung().ToStdString(), "Default");
    EXPECT_EQ(alFirst->GetKunde(), alSecond->GetKunde()) << "one Default per run";

    // A failure at the second store leaves nothing of the run.
    Committed().AddFailure("FailSecond", "INSERT", "Job", "(SELECT COUNT(*) FROM Job) >= 2");
    std::vector<String> alMessages;
    EXPECT_FALSE(DatabaseStorage::StoreObjects(alImporter.GetObjects(), {}, alMessages));
    EXPECT_FALSE(alMessages.empty());
    EXPECT_EQ(RowCounts(), alCounts);
    Committed().DropFailure("FailSecond", "Job");

    FileImporter alAgain(ClassIDs::AuftragId);
    ASSERT_TRUE(alAgain.Import(alPath));
    alMessages.clear();
    ASSERT_TRUE(DatabaseStorage::StoreObjects(alAgain.GetObjects(), {}, alMessages))
        << (alMessages.empty() ? "" : alMessages[0].ToStdString());
    EXPECT_EQ(Names(alAgain.GetObjects()), (std::vector<std::string>{"Red (2)", "Red (3)"}));
    CustomerQuery alDefaults;
    alDefaults.SetNameCondition("Default");
    EXPECT_EQ(alDefaults.Execute(true).size(), 1u);
    JobQuery alJobs;
    EXPECT_EQ(alJobs.Execute(true).size(), 3u);
}

TEST_F(ExchangeTest, CustomersAndStandards)
{
    auto alAcme = StoredCustomer("ACME");
    // The older "Comment" for the address; the flag read as written.
    const std::string alCustomers =
        Customers(Customer("Old", "<IsCustomer>false</IsCustomer><DirectoryName>d</DirectoryName><Comment>Note</Comment>"));
    FileImporter alImporter(ClassIDs::Kunde);
    ASSERT_TRUE(alImporter.Import(WriteFile("old.twcx", alCustomers)));
    auto alOld = boost::dynamic_pointer_cast<Kunde>(alImporter.GetObjects().at(0));
    EXPECT_EQ(alOld->GetAddress(), "Note");
    EXPECT_FALSE(alOld->IsCustomer());
    EXPECT_NE(Exported({alOld}, "Customers").find("<IsCustomer>false</IsCustomer>"), std::string::npos);

    auto alKnown = boost::make_shared<Standard>(alAcme);
    alKnown->SetBezeichnung(String("Std 1"));
    alKnown->SetLab(LABVector(50.0f, 10.0f, -5.0f, MeasuringCondition()));
    auto alUnknown = boost::make_shared<Standard>(boost::make_shared<Kunde>());
    alUnknown->SetBezeichnung(String("Std 2"));
    alUnknown->GetKundeLink().Get()->SetBezeichnung(String("Nobody"));
    FileImporter alStandards(ClassIDs::Standard);
    ASSERT_TRUE(alStandards.Import(WriteFile("s.twsx", Exported({alKnown, alUnknown, alKnown}, "Standards"))));
    ASSERT_EQ(alStandards.GetObjects().size(), 3u);
    auto alFirst = boost::dynamic_pointer_cast<Standard>(alStandards.GetObjects()[0]);
    auto alSecond = boost::dynamic_pointer_cast<Standard>(alStandards.GetObjects()[1]);
    auto alThird = boost::dynamic_pointer_cast<Standard>(alStandards.GetObjects()[2]);
    ASSERT_TRUE(alFirst->GetKundeLink().Get());
    EXPECT_EQ(alFirst->GetKundeLink().Get()->GetBezeichnung().ToStdString(), "ACME");
    EXPECT_EQ(alFirst->GetKundeLink().Get(), alThird->GetKundeLink().Get()) << "the customer cache";
    EXPECT_FALSE(alSecond->GetKundeLink().Get()) << "an unknown customer leaves the link";
    EXPECT_FLOAT_EQ(alFirst->GetMeasuredLab()[2], -5.0f);
}

TEST_F(ExchangeTest, FactoryMakesAllElevenStoragesAndTheThreeChecks)
{
    XML alDocument("Jobs", "", "", "", XML_TYPE_STREAM);
    const std::vector<std::pair<ClassIDTYPE, const char*>> alStorages = {
        {101, "Customer"}, {103, "Settings"}, {104, "FilterData"}, {105, "JobData"}, {106, "Standard"},
        {107, "OpenWindow"}, {108, "Job"}, {109, "Serie"}, {110, "SampleMitToleranz"}, {111, "Toleranz"},
        {112, "Sample"}, {50, "Object"}, {51, "Measurement"}};
    for (auto [alClass, pxElement] : alStorages)
    {
        auto alStorage = StorageFactory::Instance().Create(alClass, alDocument, nullptr, StorageSwitches());
        ASSERT_TRUE(alStorage) << alClass;
        EXPECT_EQ(alStorage->GetElementName(), pxElement);
        EXPECT_FALSE(alStorage->ReleaseObject()) << "nothing read, nothing handed out";
    }
    EXPECT_FALSE(StorageFactory::Instance().Create(113, alDocument, nullptr, StorageSwitches()));
    for (ClassIDTYPE alClass : {101, 106, 108})
        EXPECT_TRUE(ObjectImportCheckFactory::Create(alClass)) << alClass;
    EXPECT_FALSE(ObjectImportCheckFactory::Create(109));
}

TEST_F(ExchangeTest, OwnExchangeFormatWritesWholeFilesAndReadsThemBack)
{
    auto alAcme = StoredCustomer("ACME");
    StandardXMLImportExportFormat alFormat("Standards V%VERSION%", 5, "twsx");
    EXPECT_EQ(alFormat.GetDisplayText(), "Standards V5");
    const std::string alPath = WriteFile("out.twsx", "older file");
    std::vector<boost::shared_ptr<objectId>> alObjects;
    for (const char* pxName : {"Std 1", "Std 2"})
    {
        auto alStandard = boost::make_shared<Standard>(alAcme);
        alStandard->SetBezeichnung(String(pxName));
        alObjects.push_back(alStandard);
    }
    std::vector<boost::shared_ptr<objectId>> alMixed = alObjects;
    alMixed.push_back(alAcme);
    EXPECT_ANY_THROW(alFormat.Export(alPath, alMixed, ExportSettings()));
    std::ifstream alOld(alPath);
    std::string alOldText;
    std::getline(alOld, alOldText);
    EXPECT_EQ(alOldText, "older file") << "a failed export leaves the file";

    alFormat.Export(alPath, alObjects, ExportSettings());
    std::vector<boost::shared_ptr<objectId>> alRead;
    std::vector<std::string> alMessages;
    alFormat.Import(alPath, alRead, ClassIDs::Standard, alMessages);
    EXPECT_TRUE(alMessages.empty());
    EXPECT_EQ(Names(alRead), (std::vector<std::string>{"Std 1", "Std 2"}));
    alFormat.Import(alPath, alRead, ClassIDs::AuftragId, alMessages);
    EXPECT_EQ(alRead.size(), 2u) << "a standards file read as jobs adds nothing";
    ASSERT_EQ(alMessages.size(), 1u);
}

TEST_F(ExchangeTest, DxxTempNrIsWrittenAsZeroAndNotRead)
{
    StoredCustomer("ACME");
    const std::string alPath =
        WriteFile("dxx.twjx", Replaced(JobFixture(), "<DxxTempNr>0</DxxTempNr>", "<DxxTempNr>not read</DxxTempNr>"));
    FileImporter alImporter(ClassIDs::AuftragId);
    ASSERT_TRUE(alImporter.Import(alPath));
    EXPECT_NE(Exported(alImporter.GetObjects()).find("<DxxTempNr>0</DxxTempNr>"), std::string::npos);
}
