/*
 * Runs exchange files through the import and checks what reaches the objects, the messages and the
 * database. FileImporter reads a file into objects and writes no row;
 * DatabaseStorage::StoreObjects then stores them as one unit, renaming jobs and standards whose
 * names are taken and refusing such customers. The XML comes from small string builders, from a
 * fixture job with pieces replaced, or from Exported. Row counts taken before a step and compared
 * after it show that a failure leaves nothing behind. Two tests add other workstations through
 * WorkstationChild, with the database closed while the children are created.
 */
#include "ExchangeFixture.h"
#include "tests/domain/WorkstationChild.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/CustomerQuery.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "exchange/DatabaseStorage.h"
#include "sql/ObjectImportCheck.h"
#include "platform/objdb/DBServer.h"
#include "platform/storage/FileImporter.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/storage/ObjectImportCheckFactory.h"
#include "platform/storage/StorageFactory.h"

#include <boost/make_shared.hpp>

#include "platform/util/XML.h"
#include "platform/util/CurrentWaitVisualizer.h"
#include "platform/util/RecordingVisualizerDisplays.h"
#include "platform/util/VisualizerDisplays.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace
{
std::string Customers(const std::string& rxBody, const std::string& rxName = "Customers")
{
    // The declaration is 39 characters long with its line break, and the external-entity case cuts
    // it off by that number, so a change here has to be carried over there. Another rxName puts a
    // document of a different kind around the same body, as the standards-as-jobs case needs.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document name=\"" + rxName +
           "\" application=\"TintWarden\" applicationVersion=\"1.0\" version=\"6\">" + rxBody + "</Document>\n";
}

std::string Customer(const std::string& rxName, const std::string& rxRest = "<IsCustomer>true</IsCustomer>"
                                                                          "<DirectoryName/><Address>Main St</Address>")
{
    // The name goes in unescaped, which lets a case pass markup such as &x; or &#x1; as the name;
    // a name meant literally must hold no < or &. What follows Object comes from rxRest, so a case
    // can leave out an element or give a bad flag.
    return "<Customer><Object><Designation>" + rxName +
           "</Designation><Info/><Owner/><OwnerGroup/><Date>20240315</Date><Time>133005</Time></Object>" + rxRest +
           "</Customer>";
}

std::string JobFixture()
{
    // Binary mode hands over the bytes as they are. Some callers search for text that runs across
    // a line break, such as </Job> followed by </Document>, and would miss it if the line ends
    // differed.
    std::ifstream alIn(TestPaths::Fixture("exchange/job.twjx"), std::ios::binary);
    std::ostringstream alText;
    alText << alIn.rdbuf();
    return alText.str();
}

std::string Replaced(std::string axText, const std::string& rxFrom, const std::string& rxTo)
{
    // Only the first match is replaced, so a caller must give enough surrounding text to hit the
    // place it means. Text that is not found is reported as a failure, as the caller would
    // otherwise go on with an unchanged, good file.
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
    // A part of the expected message, looked for anywhere in it, so the wording around it may
    // change.
    const char* pmCause;
};
} // namespace

// Cases made from a good file with Replaced differ from it in one place, and the message has to
// name the cause there. The cases second-object-bad and customer-unnamed put a good customer
// first: the importer must then hand out no object at all, not even the one that was fine.
TEST_F(ExchangeTest, BadInputGivesFalseAMessageAndNoChange)
{
    StoredCustomer("ACME");
    const std::string alJob = JobFixture();
    // Some values break a limit that is easy to overlook. 1e39 fits a double but passes the float
    // maximum of about 3.4e38; 1e-46 lies below the smallest float above 0, about 1.4e-45. A
    // spectrum value is a fraction, so -5.00000 means -500 %. 246000 would be hour 24, minute 60.
    // The Observer cases search for the start of the next element too, since Replaced takes the
    // first match. The substr(39) drops the declaration with its line break, because that case
    // brings its own.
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
        // Known by name, but without weights in the illuminant repository.
        {"observer-custom", ClassIDs::AuftragId,
         Replaced(alJob, "<Observer>TenDeg</Observer>\n      <Phys", "<Observer>Custom</Observer>\n      <Phys"),
         "Observer: unknown observer \"Custom\""},
        {"bad-time", ClassIDs::AuftragId, Replaced(alJob, "<FilterToDateTime>174530<", "<FilterToDateTime>246000<"),
         "FilterToDateTime: \"246000\" is not a valid time"},
        {"missing-element", ClassIDs::Kunde, Customers(Customer("ACME", "<IsCustomer>true</IsCustomer><Address/>")),
         "Document/Customer/DirectoryName"},
        {"directory", ClassIDs::Kunde, "", "not a regular file"},
        {"standards-as-jobs", ClassIDs::AuftragId, Customers("", "Standards"), "not a file of Jobs"},
        {"second-object-bad", ClassIDs::Kunde,
         Customers(Customer("Good") + Customer("Bad", "<IsCustomer>maybe</IsCustomer>")), "true or false"},
        // Finite as a double, not as the float it is kept in.
        {"float-infinite", ClassIDs::AuftragId, Replaced(alJob, "<FloatArray>0.25000 ", "<FloatArray>1e39 "),
         "FloatArray: \"1e39\" is not a finite number"},
        {"tolerance-infinite", ClassIDs::AuftragId, Replaced(alJob, "<Value0>1.50000<", "<Value0>-1e39<"),
         "Value0: \"-1e39\" is not a finite number"},
        {"check-factor", ClassIDs::AuftragId, Replaced(alJob, "<CheckFactor>1.50000<", "<CheckFactor>-7<"),
         "CheckFactor: -7 is not within 0.5 and 2"},
        {"display-negative", ClassIDs::AuftragId,
         Replaced(alJob, "<DisplayID>3</DisplayID>", "<DisplayID>-11</DisplayID>"), "DisplayID: -11 is no display"},
        {"display-huge", ClassIDs::AuftragId, Replaced(alJob, "<CurrentDisplay>4<", "<CurrentDisplay>2147483647<"),
         "CurrentDisplay: 2147483647 is no display"},
        {"window-display", ClassIDs::AuftragId, Replaced(alJob, "<Display>3</Display>", "<Display>40</Display>"),
         "Display: 40 is no display"},
        {"window-series", ClassIDs::AuftragId, Replaced(alJob, "<SeriePos>1</SeriePos>", "<SeriePos>99</SeriePos>"),
         "SeriePos: 99 names no series of the job"},
        {"customer-unnamed", ClassIDs::Kunde, Customers(Customer("Good") + Customer(" ")),
         "Designation: a customer without a name"},
        // What no other part of the program could take back as it was.
        {"two-roots", ClassIDs::Kunde, Customers(Customer("Good")) + "<Document name=\"Customers\" version=\"6\"/>",
         "a second root element"},
        {"after-the-end", ClassIDs::Kunde, Customers(Customer("Good")) + "more", "content after the root element"},
        {"element-twice", ClassIDs::AuftragId,
         Replaced(alJob, "<CheckFactor>1.50000</CheckFactor>", "<CheckFactor>1.50000</CheckFactor><CheckFactor>0.7</CheckFactor>"),
         "Settings/CheckFactor: given 2 times, read once"},
        {"name-twice", ClassIDs::Kunde,
         Customers(Replaced(Customer("Good"), "<Info/>", "<Designation>Second</Designation><Info/>")),
         "Object/Designation: given 2 times, read once"},
        {"tolerance-negative", ClassIDs::AuftragId, Replaced(alJob, "<Value0>1.50000<", "<Value0>-0.5<"),
         "Value0: -0.5 is below 0"},
        {"window-size-negative", ClassIDs::AuftragId,
         Replaced(alJob, "<WinSizeWidth>640</WinSizeWidth>", "<WinSizeWidth>-640</WinSizeWidth>"),
         "WinSizeWidth: -640 is below 0"},
        {"dxx-negative", ClassIDs::AuftragId, Replaced(alJob, "<DxxTempNr>0<", "<DxxTempNr>-3<"),
         "DxxTempNr: -3 is below 0"},
        {"surface-negative", ClassIDs::AuftragId, Replaced(alJob, "<SurfaceType>4<", "<SurfaceType>-4<"),
         "Bad surface type: -4"},
        {"spectrum-minus-500", ClassIDs::AuftragId, Replaced(alJob, "<FloatArray>0.25000 ", "<FloatArray>-5.00000 "),
         "FloatArray 1: -500 % is not within -10 % and 300 %"},
        {"spectrum-denormal", ClassIDs::AuftragId, Replaced(alJob, "<FloatArray>0.25000 ", "<FloatArray>1e-46 "),
         "FloatArray: \"1e-46\" is not 0 or a number of normal size"},
        {"job-unnamed", ClassIDs::AuftragId, Replaced(alJob, "<Designation>Red</Designation>", "<Designation></Designation>"),
         "Job/Object/Designation: a job without a name"},
        {"name-control-character", ClassIDs::Kunde, Customers(Customer("Go&#x1;od")),
         "character references must name a character XML allows"},
        {"name-non-character", ClassIDs::Kunde, Customers(Customer("Good\xEF\xBF\xBF")),
         "Designation: U+FFFF at character 5 cannot be kept"},
    };
    // Taken once for all cases: a refused import must not write, so the counts after the last case
    // have to equal these.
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
        // On Unix the file that the external-entity case points to holds this word, so finding it
        // would mean that the entity was read.
        EXPECT_EQ(alMessage.find("root:"), std::string::npos) << "no file content leaks";
        EXPECT_EQ(alMessage.find(alPath, 1), std::string::npos) << "the path once: " << alMessage;
    }
    EXPECT_EQ(RowCounts(), alCounts);
}

TEST_F(ExchangeTest, NamesWithQuotesAndLineBreaksRoundTripThroughTheDatabase)
{
    // The names hold what SQL, XML or a search pattern would treat specially: quotes, a semicolon
    // and two dashes, a tab, a line break, outer spaces, and the signs %, _ and *. Each has to
    // come back byte for byte.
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
    // Compared before the store, so a name changed on the way through XML, such as a line break
    // turned into a space, is told apart from one changed by the database.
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
    // The second job is spliced in: the closing </Job> and </Document> make way for </Job> and the
    // text from the first <Job> to the end of the file, which brings its own </Document>. Both
    // jobs are therefore named Red and belong to Nobody.
    const std::string alTwo = Replaced(alJob, "</Job>\n</Document>", "</Job>\n" + alJob.substr(alJob.find("  <Job>")));
    const std::string alPath = WriteFile("two.twjx", alTwo);

    // Nobody is no stored customer, so the importer has to supply one. The counts show that it
    // makes Default in memory only.
    const auto alCounts = RowCounts();
    FileImporter alImporter(ClassIDs::AuftragId);
    ASSERT_TRUE(alImporter.Import(alPath)) << alImporter.GetMessages()[0].ToStdString();
    ASSERT_EQ(alImporter.GetObjects().size(), 2u);
    EXPECT_EQ(RowCounts(), alCounts) << "reading alone writes no row";
    auto alFirst = boost::dynamic_pointer_cast<AuftragId>(alImporter.GetObjects()[0]);
    auto alSecond = boost::dynamic_pointer_cast<AuftragId>(alImporter.GetObjects()[1]);
    ASSERT_TRUE(alFirst->GetKunde());
    EXPECT_EQ(alFirst->GetKunde()->GetBezeichnung().ToStdString(), "Default");
    // Equal pointers, not just equal names: both jobs must share one object, or the store would
    // have two Default customers to write.
    EXPECT_EQ(alFirst->GetKunde(), alSecond->GetKunde()) << "one Default per run";

    // A failure at the second store leaves nothing of the run.
    Committed().AddFailure("FailSecond", "INSERT", "Job", "(SELECT COUNT(*) FROM Job) >= 2");
    // The stored Red counts as 1 and the first imported job makes 2, so the condition lets the
    // first insert pass and stops the second. By then one job of the run has been written, and it
    // has to be undone.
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
    // Red is taken by the stored job, so the first becomes Red (2); the second then finds both
    // taken and becomes Red (3). StoreObjects renames the objects themselves, which is why the
    // importer's list shows the new names. The clash ignores the customer: the stored Red belongs
    // to ACME, these to Default.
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
    // This customer exists only in memory: the export writes its name, Nobody, but no stored row
    // has that name when the file is read.
    auto alUnknown = boost::make_shared<Standard>(boost::make_shared<Kunde>());
    alUnknown->SetBezeichnung(String("Std 2"));
    alUnknown->GetKundeLink().Get()->SetBezeichnung(String("Nobody"));
    FileImporter alStandards(ClassIDs::Standard);
    // The known standard is given twice with the unknown one between, so the third must still get
    // the customer found for the first, even after a lookup that failed.
    ASSERT_TRUE(alStandards.Import(WriteFile("s.twsx", Exported({alKnown, alUnknown, alKnown}, "Standards"))));
    ASSERT_EQ(alStandards.GetObjects().size(), 3u);
    auto alFirst = boost::dynamic_pointer_cast<Standard>(alStandards.GetObjects()[0]);
    auto alSecond = boost::dynamic_pointer_cast<Standard>(alStandards.GetObjects()[1]);
    auto alThird = boost::dynamic_pointer_cast<Standard>(alStandards.GetObjects()[2]);
    ASSERT_TRUE(alFirst->GetKundeLink().Get());
    EXPECT_EQ(alFirst->GetKundeLink().Get()->GetBezeichnung().ToStdString(), "ACME");
    EXPECT_EQ(alFirst->GetKundeLink().Get(), alThird->GetKundeLink().Get()) << "the customer cache";
    // Jobs behave differently: for them an unknown customer is replaced by Default, as
    // JobsOfAnUnknownCustomerShareOneDefaultAndAreRenamed shows.
    EXPECT_FALSE(alSecond->GetKundeLink().Get()) << "an unknown customer leaves the link";
    EXPECT_FLOAT_EQ(alFirst->GetMeasuredLab()[2], -5.0f);
}

TEST_F(ExchangeTest, FactoryMakesAllElevenStoragesAndTheThreeChecks)
{
    XML alDocument("Jobs", "", "", "", XML_TYPE_STREAM);
    // The ids 101 and 103 to 112 make the eleven of the test's name; 50 and 51 are two more that
    // the factory also serves. Each id is paired with the element name its storage must report.
    const std::vector<std::pair<ClassIDTYPE, const char*>> alStorages = {
        {101, "Customer"}, {103, "Settings"}, {104, "FilterData"}, {105, "JobData"}, {106, "Standard"},
        {107, "OpenWindow"}, {108, "Job"}, {109, "Serie"}, {110, "SampleMitToleranz"}, {111, "Toleranz"},
        {112, "Sample"}, {50, "Object"}, {51, "Measurement"}};
    for (auto [alClass, pxElement] : alStorages)
    {
        auto alStorage = StorageFactory::Instance().Create(alClass, alDocument, nullptr, StorageSwitches());
        ASSERT_TRUE(alStorage) << alClass;
        EXPECT_EQ(alStorage->GetElementName(), pxElement);
        // Before any Load the result must be null, not an empty object, since a reading loop takes
        // a non-null result for an object read.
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
    // The customer comes last, after two good standards: an exporter that wrote as it went would
    // already have overwritten the file when it reached the one object of the wrong class.
    std::vector<boost::shared_ptr<objectId>> alMixed = alObjects;
    alMixed.push_back(alAcme);
    EXPECT_ANY_THROW(alFormat.Export(alPath, alMixed, ExportSettings()));
    std::ifstream alOld(alPath);
    std::string alOldText;
    std::getline(alOld, alOldText);
    EXPECT_EQ(alOldText, "older file") << "a failed export leaves the file";

    alFormat.Export(alPath, alObjects, ExportSettings());
    // The same vector serves both imports below, so a size of 2 after the second means that the
    // refused file added nothing and took nothing away.
    std::vector<boost::shared_ptr<objectId>> alRead;
    std::vector<std::string> alMessages;
    alFormat.Import(alPath, alRead, ClassIDs::Standard, alMessages);
    EXPECT_TRUE(alMessages.empty());
    EXPECT_EQ(Names(alRead), (std::vector<std::string>{"Std 1", "Std 2"}));
    alFormat.Import(alPath, alRead, ClassIDs::AuftragId, alMessages);
    EXPECT_EQ(alRead.size(), 2u) << "a standards file read as jobs adds nothing";
    ASSERT_EQ(alMessages.size(), 1u);
}

TEST_F(ExchangeTest, DxxTempNrIsWrittenAsZeroAndACountReadIsDropped)
{
    StoredCustomer("ACME");
    const std::string alPath =
        WriteFile("dxx.twjx", Replaced(JobFixture(), "<DxxTempNr>0</DxxTempNr>", "<DxxTempNr>17</DxxTempNr>"));
    // A positive count is accepted and forgotten, whereas the dxx-negative case shows that -3 is
    // refused. The export therefore writes 0 for a job read with 17.
    FileImporter alImporter(ClassIDs::AuftragId);
    ASSERT_TRUE(alImporter.Import(alPath));
    EXPECT_NE(Exported(alImporter.GetObjects()).find("<DxxTempNr>0</DxxTempNr>"), std::string::npos);
}

namespace
{
// A jobs file of the fixture's job under the names given.
std::string JobsNamed(const std::vector<std::string>& rxNames)
{
    const std::string alJob = JobFixture();
    // The text is cut into three: the head up to the first job, the job, and the rest. The job
    // piece runs from its indent through </Job> and the line break, 7 characters, so that copies
    // can be put one after another. The names go in unescaped.
    const std::size_t alFrom = alJob.find("  <Job>");
    const std::size_t alTo = alJob.find("</Job>") + std::string("</Job>\n").size();
    std::string alJobs;
    for (const std::string& rlName : rxNames)
        alJobs += Replaced(alJob.substr(alFrom, alTo - alFrom), "<Designation>Red</Designation>",
                           "<Designation>" + rlName + "</Designation>");
    return alJob.substr(0, alFrom) + alJobs + alJob.substr(alTo);
}

// Reads the file and stores it as one import; the messages of both.
bool ImportAndStore(ClassIDTYPE axClass, const std::string& rxPath, std::vector<String>& rxMessages)
{
    // Read and store are two steps with one result. For a file that cannot be read the messages
    // are those of the reading, and nothing is stored. A caller that looks at the messages of
    // several imports clears the vector in between.
    FileImporter alImporter(axClass);
    if (!alImporter.Import(rxPath))
    {
        rxMessages = alImporter.GetMessages();
        return false;
    }
    return DatabaseStorage::StoreObjects(alImporter.GetObjects(), {}, rxMessages);
}

std::multiset<std::string> StoredNames(const CommittedView& rxView, const std::string& rxTable)
{
    // A multiset, so a name stored twice shows up twice. The join needs an ObjectInfoID column in
    // the table itself, as it is used for Job and Customer;
    // ANameTwiceInOneExchangeFileIsCheckedAsAStoredOne reaches the names of standards by a longer
    // way. A NULL name counts as empty text.
    std::multiset<std::string> alNames;
    for (const SQLRow& rlRow : rxView.Rows("SELECT ObjectInfo.Name FROM " + rxTable + " JOIN ObjectInfo ON (" + rxTable +
                                           ".ObjectInfoID = ObjectInfo.ID)")
                                   .amRows)
        alNames.insert(rlRow.at(0).value_or(""));
    return alNames;
}
} // namespace

TEST_F(ExchangeTest, TwoWorkstationsImportingOneFileStoreEveryNameOnce)
{
    StoredCustomer("ACME");
    std::vector<std::string> alNames;
    for (int i = 1; i <= 10; ++i)
        alNames.push_back("J" + std::to_string(i));
    const std::string alJobs = WriteFile("jobs.twjx", JobsNamed(alNames));
    const std::string alCustomers = WriteFile("c.twcx", Customers(Customer("Newcomer")));
    // The database is closed while the two children are created and opened again before they
    // start; ACustomerDeletedHalfWayLeavesTheWholeImportUnstored keeps the same order.
    DBServer::Close();
    auto Import = [&] {
        std::vector<String> alMessages;
        const bool alJobsStored = ImportAndStore(ClassIDs::AuftragId, alJobs, alMessages);
        // The result of the customer import is not returned: Newcomer goes to the workstation that
        // comes first and the other is refused, so one of the two fails as expected.
        ImportAndStore(ClassIDs::Kunde, alCustomers, alMessages);
        return alJobsStored;
    };
    WorkstationChild alFirst(amFolder.File("tw.db"), Import);
    WorkstationChild alSecond(amFolder.File("tw.db"), Import);
    OpenTestDatabase(amFolder.File("tw.db"));
    // Both start before either is waited for, so the two imports can overlap; starting and waiting
    // in turn would run them one after the other.
    ASSERT_TRUE(alFirst.Start());
    ASSERT_TRUE(alSecond.Start());
    EXPECT_TRUE(alFirst.Wait());
    EXPECT_TRUE(alSecond.Wait());
    const std::multiset<std::string> alJobNames = StoredNames(Committed(), "Job");
    // Ten names imported twice must give 20 rows: J1 to J10 and, from whichever import comes later
    // for a name, J1 (2) to J10 (2).
    EXPECT_EQ(alJobNames.size(), 20u);
    EXPECT_EQ(std::set<std::string>(alJobNames.begin(), alJobNames.end()).size(), 20u) << "every name once";
    EXPECT_EQ(alJobNames.count("J1 (2)"), 1u);
    EXPECT_EQ(StoredNames(Committed(), "Customer").count("Newcomer"), 1u);
}

TEST_F(ExchangeTest, ExactNameChecksTakeTheStarAsACharacter)
{
    StoredCustomer("ACME");
    std::vector<String> alMessages;
    // Read as a pattern, AC* would match ACME, and since a customer's name clash is refused
    // instead of renamed, this import would fail.
    EXPECT_TRUE(ImportAndStore(ClassIDs::Kunde, WriteFile("star.twcx", Customers(Customer("AC*"))), alMessages));
    EXPECT_EQ(StoredNames(Committed(), "Customer"), (std::multiset<std::string>{"ACME", "AC*"}));
    // A user's search keeps the star's meaning.
    CustomerQuery alSearch;
    alSearch.SetNameCondition("AC*");
    EXPECT_EQ(alSearch.Execute(true).size(), 2u);
    // The case still does not tell names apart.
    alMessages.clear();
    EXPECT_FALSE(ImportAndStore(ClassIDs::Kunde, WriteFile("lower.twcx", Customers(Customer("acme"))), alMessages));

    // A name far beyond any pattern's size is compared by equality; whatever
    // the engine says of it, no statement reaches the messages.
    const std::string alLong(10 * 1024 * 1024, 'x');
    const auto NoStatement = [](const std::vector<String>& rxMessages) {
        for (const String& rlMessage : rxMessages)
            for (const char* pxWord : {"SELECT", "INSERT", "UPDATE"})
                EXPECT_EQ(rlMessage.ToStdString().find(pxWord), std::string::npos) << pxWord;
    };
    alMessages.clear();
    const bool alStored = ImportAndStore(ClassIDs::Kunde, WriteFile("long.twcx", Customers(Customer(alLong))), alMessages);
    NoStatement(alMessages);
    alMessages.clear();
    // The && skips the second import when the first was refused, and the expectation then holds by
    // itself. If the first was stored, the second must be refused for its name.
    EXPECT_FALSE(alStored && ImportAndStore(ClassIDs::Kunde, WriteFile("long2.twcx", Customers(Customer(alLong))), alMessages))
        << "the name is taken";
    NoStatement(alMessages);
    // ACME and AC* make 2, the long name a third when it was stored.
    EXPECT_EQ(Committed().Count("Customer"), alStored ? 3 : 2);
}

TEST_F(ExchangeTest, NamesRepeatedInOneFileAreRenamedAsClashesWithStoredOnes)
{
    auto alAcme = StoredCustomer("ACME");
    FileImporter alJobs(ClassIDs::AuftragId);
    ASSERT_TRUE(alJobs.Import(WriteFile("j.twjx", JobsNamed({"J1", "J2", "J2"}))));
    // As the card index does: every object checked by one check before the store.
    ObjectImportCheck alJobCheck(ClassIDs::AuftragId);
    // One check serves the whole list and has to remember the names it has passed: nothing is
    // stored here, so the database cannot tell it that J2 is already used. CheckObject renames the
    // object in place, and true means that it may be stored.
    for (const auto& rlJob : alJobs.GetObjects())
        EXPECT_TRUE(alJobCheck.CheckObject(*rlJob));
    EXPECT_EQ(Names(alJobs.GetObjects()), (std::vector<std::string>{"J1", "J2", "J2 (2)"}));

    std::vector<boost::shared_ptr<objectId>> alStandards;
    for (const char* pxName : {"S", "S", "T"})
    {
        auto alStandard = boost::make_shared<Standard>(alAcme);
        alStandard->SetBezeichnung(String(pxName));
        alStandards.push_back(alStandard);
    }
    FileImporter alRead(ClassIDs::Standard);
    ASSERT_TRUE(alRead.Import(WriteFile("s.twsx", Exported(alStandards, "Standards"))));
    ObjectImportCheck alStandardCheck(ClassIDs::Standard);
    for (const auto& rlStandard : alRead.GetObjects())
        EXPECT_TRUE(alStandardCheck.CheckObject(*rlStandard));
    EXPECT_EQ(Names(alRead.GetObjects()), (std::vector<std::string>{"S", "S (2)", "T"}));

    FileImporter alCustomers(ClassIDs::Kunde);
    // New and new differ only in case, which is enough for a clash. Customers are not renamed, so
    // the second check returns false.
    ASSERT_TRUE(alCustomers.Import(WriteFile("c.twcx", Customers(Customer("New") + Customer("new")))));
    ObjectImportCheck alCustomerCheck(ClassIDs::Kunde);
    EXPECT_TRUE(alCustomerCheck.CheckObject(*alCustomers.GetObjects()[0]));
    EXPECT_FALSE(alCustomerCheck.CheckObject(*alCustomers.GetObjects()[1])) << "as a stored one would be";
}

TEST_F(ExchangeTest, ANameTakenOnlyInAnotherOwnerGroupIsNoClash)
{
    auto alAcme = StoredCustomer("ACME");
    boost::shared_ptr<AuftragId> alStoredJob = FullJob(alAcme);
    alStoredJob->SetOwnerGroup("Press");
    alStoredJob->GetAuftrag()->SetOwnerGroup("Press");
    ASSERT_EQ(alStoredJob->Store(), PT_OK);
    auto alStoredStandard = boost::make_shared<Standard>(alAcme);
    Fix(*alStoredStandard, "Red");
    alStoredStandard->SetOwnerGroup("Press");
    ASSERT_EQ(alStoredStandard->Store(), PT_OK);

    for (const char* pxGroup : {"Lab", "Press"})
    {
        SCOPED_TRACE(pxGroup);
        // The stored job and standard are both in group Press. An object of group Lab therefore
        // keeps Red, while one of Press becomes Red (2).
        const std::string alExpected = std::string(pxGroup) == "Press" ? "Red (2)" : "Red";
        auto alJob = boost::make_shared<AuftragId>(alAcme);
        Fix(*alJob, "Red");
        alJob->SetOwnerGroup(pxGroup);
        // Each object gets a check of its own, so only stored names count here, not names passed
        // in an earlier turn.
        EXPECT_TRUE(ObjectImportCheck(ClassIDs::AuftragId).CheckObject(*alJob));
        EXPECT_EQ(alJob->GetBezeichnung().ToStdString(), alExpected);

        auto alStandard = boost::make_shared<Standard>(alAcme);
        Fix(*alStandard, "Red");
        alStandard->SetOwnerGroup(pxGroup);
        EXPECT_TRUE(ObjectImportCheck(ClassIDs::Standard).CheckObject(*alStandard));
        EXPECT_EQ(alStandard->GetBezeichnung().ToStdString(), alExpected);
    }
}

TEST_F(ExchangeTest, AStandardWithoutANameIsRefusedWithItsPath)
{
    auto alAcme = StoredCustomer("ACME");
    auto alStandard = boost::make_shared<Standard>(alAcme);
    // The export writes a standard with an empty name without complaint; the refusal has to come
    // from reading the file.
    alStandard->SetBezeichnung(String(""));
    const auto alCounts = RowCounts();
    FileImporter alImporter(ClassIDs::Standard);
    EXPECT_FALSE(alImporter.Import(WriteFile("s.twsx", Exported({alStandard}, "Standards"))));
    ASSERT_EQ(alImporter.GetMessages().size(), 1u);
    EXPECT_NE(alImporter.GetMessages()[0].ToStdString().find("Designation: a standard without a name"),
              std::string::npos)
        << alImporter.GetMessages()[0].ToStdString();
    EXPECT_EQ(RowCounts(), alCounts);
}

TEST_F(ExchangeTest, ACustomerDeletedHalfWayLeavesTheWholeImportUnstored)
{
    auto alAcme = StoredCustomer("ACME");
    FileImporter alImporter(ClassIDs::AuftragId);
    ASSERT_TRUE(alImporter.Import(WriteFile("j.twjx", JobsNamed({"J1", "J2"}))));
    // Read and linked to ACME; another workstation deletes ACME before the store.
    const int alID = alAcme->GetDbId("Customer");
    DBServer::Close();
    WorkstationChild alOther(amFolder.File("tw.db"), [alID] {
        Kunde alCustomer;
        alCustomer.SetDbId("Customer", alID);
        return alCustomer.Refresh() == PT_OK && alCustomer.Delete(PT_DEPTH_ALL) == PT_OK;
    });
    OpenTestDatabase(amFolder.File("tw.db"));
    ASSERT_TRUE(alOther.Run());
    // Counted after the delete, so the comparison shows only what the store itself leaves behind.
    const auto alCounts = RowCounts();
    std::vector<String> alMessages;
    EXPECT_FALSE(DatabaseStorage::StoreObjects(alImporter.GetObjects(), {}, alMessages));
    ASSERT_FALSE(alMessages.empty());
    EXPECT_EQ(RowCounts(), alCounts);
    EXPECT_EQ(Committed().Count("Job"), 0);
}

// An exchange file that holds a name twice: the second is checked as a
// stored namesake would be, the first being stored by then.
TEST_F(ExchangeTest, ANameTwiceInOneExchangeFileIsCheckedAsAStoredOne)
{
    auto alAcme = StoredCustomer("ACME");
    std::vector<boost::shared_ptr<objectId>> alStandards;
    for (const char* pxName : {"S", "s"})
    {
        auto alStandard = boost::make_shared<Standard>(alAcme);
        alStandard->SetBezeichnung(String(pxName));
        alStandards.push_back(alStandard);
    }
    struct Case
    {
        const char* pmName;
        ClassIDTYPE amClass;
        std::string amPath;
        bool amStored;
        const char* pmTable;
        std::multiset<std::string> amNames;
    };
    // The three files are written while the array is built, but each is imported in its turn, into
    // the same database. For customers only ACME is expected: refusing new also takes back New,
    // which came before it in the file.
    const Case clCases[] = {
        {"jobs", ClassIDs::AuftragId, WriteFile("j.twjx", JobsNamed({"J2", "j2"})), true, "Job", {"J2", "j2 (2)"}},
        {"standards", ClassIDs::Standard, WriteFile("s.twsx", Exported(alStandards, "Standards")), true, "Standard",
         {"S", "s (2)"}},
        // A customer's namesake is refused, and with it the import.
        {"customers", ClassIDs::Kunde, WriteFile("c.twcx", Customers(Customer("New") + Customer("new"))), false,
         "Customer", {"ACME"}},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        std::vector<String> alMessages;
        EXPECT_EQ(ImportAndStore(rlCase.amClass, rlCase.amPath, alMessages), rlCase.amStored)
            << (alMessages.empty() ? "" : alMessages[0].ToStdString());
        std::multiset<std::string> alNames;
        // StoredNames joins a table straight to ObjectInfo. The names of standards are instead
        // reached through SampleWithTolerance and Measurement.
        if (rlCase.amClass != ClassIDs::Standard)
            alNames = StoredNames(Committed(), rlCase.pmTable);
        else
            for (const SQLRow& rlRow :
                 Committed()
                     .Rows("SELECT o.Name FROM Standard s JOIN SampleWithTolerance w ON w.ID = s.SampleWithToleranceID"
                           " JOIN Measurement m ON m.ID = w.SampleID JOIN ObjectInfo o ON o.ID = m.ObjectInfoID")
                     .amRows)
                alNames.insert(rlRow.at(0).value_or(""));
        EXPECT_EQ(alNames, rlCase.amNames);
    }
}

// One storage reading many standards asks for a known customer's name once;
// a name no customer has is asked for again at each standard.
TEST_F(ExchangeTest, AKnownCustomerIsQueriedOnceAndAnUnknownOneEachTime)
{
    auto alKnown = boost::make_shared<Standard>(StoredCustomer("ACME"));
    alKnown->SetBezeichnung(String("Std 1"));
    auto alUnknown = boost::make_shared<Standard>(boost::make_shared<Kunde>());
    alUnknown->SetBezeichnung(String("Std 2"));
    alUnknown->GetKundeLink().Get()->SetBezeichnung(String("Nobody"));
    XML alDocument("Standards", "", "", "", XML_TYPE_STREAM);
    std::istringstream alIn(Exported({alKnown, alKnown, alUnknown, alUnknown}, "Standards"));
    ASSERT_TRUE(alDocument.Load(alIn));
    // Each customer query switches the progress off around itself.
    auto alDisplays = boost::make_shared<RecordingVisualizerDisplays>();
    VisualizerDisplays::Install(alDisplays);
    size_t alRead = 0;
    {
        CurrentWaitVisualizer alProgress("Import", " ", true);
        // Whatever opening the progress has recorded is dropped, so that only the events of the
        // reading are counted.
        alDisplays->amEvents.clear();
        // One storage has to read all four standards: the test is about what it remembers from one
        // to the next.
        auto alStorage = StorageFactory::Instance().Create(ClassIDs::Standard, alDocument, nullptr, StorageSwitches());
        while (alStorage->Load())
            alRead += alStorage->ReleaseObject() ? 1 : 0;
    }
    // Taken out after the block above has destroyed alProgress, so the recorder stays in place for
    // as long as the progress lives and does not reach later tests.
    VisualizerDisplays::Install({});
    EXPECT_EQ(alRead, 4u);
    // Each query switches the progress off and then on again, and the second half is recorded as
    // show. ACME is asked for once for two standards, Nobody twice: 1 + 2 = 3.
    EXPECT_EQ(std::count(alDisplays->amEvents.begin(), alDisplays->amEvents.end(), "show"), 3)
        << "one query for ACME, one for each Nobody";
}
