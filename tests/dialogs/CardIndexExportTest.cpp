// The card indexes' export through the Export button: the file type chosen in
// the file dialog decides the writer and the extension of a bare name, for
// the jobs, the standards and the customers, with the exchange files'
// storages and the CxF exporters the program installs.

#include "DialogFixture.h"
#include "tests/platform/objui/ClickCardButton.h"

#include "dialogs/JobDBModel.h"
#include "dialogs/SelectAndEditKunde.h"
#include "dialogs/SelectAndEditStandard.h"
#include "dialogs/SelectAuftrag.h"
#include "dialogs/StandardDBModel.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "exchange/ExchangeRegistration.h"
#include "exchange/cxf/CxfExchangeServices.h"
#include "app/AppExchangeServices.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objui/SelectObjectsModel.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

#include <QApplication>
#include <QDialog>

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// A file that cannot be opened gives an empty text, so a wrong file name shows up as a failed
// search in the caller.
std::string FileText(const std::string& rxPath)
{
    std::ifstream alFile(rxPath);
    std::stringstream alText;
    alText << alFile.rdbuf();
    return alText.str();
}

// The root of an exchange file in that format version.
std::string VersionMark(int axVersion)
{
    // For 6 this gives the text " version="6"> with the quote that ends the attribute before it.
    // The closing quote and bracket keep 5 from matching a longer number or a version attribute
    // followed by others.
    return "\" version=\"" + std::to_string(axVersion) + "\">";
}

// Brings one card index after another through the same export steps, with the answers to the file
// dialog queued beforehand. The tests then read the written files back and look for marks of the
// format.
class CardIndexExportTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        UserConfig::Instance()->WriteKey(String("Last"), String("JobCustomer"), String());
        RegisterExchangeClasses();
        // Installed before a test builds its card index, so that CxF can be among the types
        // offered.
        ExchangeServices::Install(boost::make_shared<CxfExchangeServices>());
        pmAcme = StoreCustomer("ACME");
    }

    // Exports the first entry of the card index, the dialog answered with
    // the bare name and the type; the file written. Only the jobs' CxF asks
    // whether the samples go along; another question is a fault.
    std::string Export(SelectObjects& rxIndex, const std::string& rxName, const std::string& rxType,
                       bool axAsked = false)
    {
        rxIndex.Refresh(false);
        // A non-fatal check, because the fatal ones of the test library return without a value and
        // this method returns a path.
        EXPECT_GT(rxIndex.GetObjectListBox().GetEntryCount(), 0);
        rxIndex.GetObjectListBox().SelectEntryPos(0);
        pmFiles->Expect(amFolder.File(rxName), String(rxType));
        bool alAsked = false;
        // Queued before the click, since the question appears while the click is still being
        // handled. If no dialog is active, alAsked stays false. An unexpected question is rejected
        // so that the test goes on and fails at the comparison below.
        Later([&] {
            if (auto* plQuestion = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            {
                alAsked = true;
                axAsked ? plQuestion->accept() : plQuestion->reject();
            }
        });
        ClickCardButton(rxIndex, SELECTFLAG_EXPORT);
        Process();
        // Catches both directions: a question that should not appear and an expected one that is
        // missing.
        EXPECT_EQ(alAsked, axAsked) << rxType;
        EXPECT_TRUE(pmFiles->AllAnswered());
        EXPECT_EQ(pmFiles->Unexpected(), 0) << rxType;
        EXPECT_TRUE(pmBoxes->Shown().empty()) << rxType;
        // The path is returned as the dialog was given it, so callers add the extension they
        // expect for a bare name.
        return amFolder.File(rxName);
    }
    static std::string Type(const std::string& rxSegment, int axText, const std::string& rxVersion)
    {
        // Joins a text of the segment with the version, so " V6" must bring its own leading space.
        // The result has to equal a type in the file dialog.
        return TextSegment(rxSegment.c_str())[axText].ToStdString() + rxVersion;
    }
    // CxF is offered without a version, and its text comes from the segment shared by the card
    // indexes.
    static std::string CxFType() { return TextSegment("SelectObjects")[21].ToStdString(); }

    boost::shared_ptr<Kunde> pmAcme;
};
} // namespace

TEST_F(CardIndexExportTest, JobsAreWrittenInTheTypeChosen)
{
    StoreJob("Red", pmAcme);
    std::unique_ptr<JobDBModel> alModel = JobModelFor("ACME");
    // Export is enabled before the card index is built on the model. The model is declared first
    // and so outlives the index, which takes it by reference.
    alModel->EnableFunction(SELECT_EXPORT);
    SelectAuftrag alIndex(nullptr, *alModel, MeasuringCondition());

    // The exports run on one card index, so a type remembered from the export before would show up
    // as a wrong version or extension.
    const std::string alV6 = Export(alIndex, "v6", Type("SelectAuftrag", 0, " V6"));
    EXPECT_NE(FileText(alV6 + ".twjx").find(VersionMark(6)), std::string::npos);
    const std::string alV5 = Export(alIndex, "v5", Type("SelectAuftrag", 0, " V5"));
    EXPECT_NE(FileText(alV5 + ".twjx").find(VersionMark(5)), std::string::npos) << "V5 is written as V5";
    // A name with the extension of another type is written in the type chosen.
    const std::string alNamed = Export(alIndex, "named.cxf", Type("SelectAuftrag", 0, " V5"));
    // Read under the given name with nothing added: an extension that is already there is kept,
    // and the content still follows the type.
    EXPECT_NE(FileText(alNamed).find(VersionMark(5)), std::string::npos);

    // The jobs' CxF export asks its question, which is accepted here.
    const std::string alCxF = Export(alIndex, "jobs", CxFType(), true);
    EXPECT_FALSE(std::filesystem::exists(alCxF + ".twjx")) << "a bare name takes the type's extension";
    const std::string alText = FileText(alCxF + ".cxf");
    EXPECT_NE(alText.find("CxF"), std::string::npos);
    EXPECT_NE(alText.find("TW Jobs"), std::string::npos);
}

TEST_F(CardIndexExportTest, StandardsAreWrittenInTheTypeChosen)
{
    auto alStandard = boost::make_shared<Standard>(TPtMesswert(ReflectanceSpectrum(0.5)), pmAcme);
    alStandard->SetBezeichnung(String("Grey"));
    // Stored for ACME, the customer the model is filtered to below, so that Grey is the first
    // entry, the one Export selects.
    ASSERT_EQ(alStandard->Store(PT_DEPTH_ALL), PT_OK);
    StandardDBModel alModel;
    alModel.SetSelectionMode(0);
    alModel.EnableFunction(SELECT_EXPORT);
    alModel.SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, alModel);

    // V5 comes first here, so it cannot pass merely because an earlier export had set something
    // up.
    const std::string alV5 = Export(alIndex, "v5", Type("SelectAndEditStandard", 0, " V5"));
    EXPECT_NE(FileText(alV5 + ".twsx").find(VersionMark(5)), std::string::npos);
    const std::string alV6 = Export(alIndex, "v6", Type("SelectAndEditStandard", 0, " V6"));
    EXPECT_NE(FileText(alV6 + ".twsx").find(VersionMark(6)), std::string::npos);
    // No question is expected for standards, so one that appeared would fail the comparison in
    // Export.
    const std::string alCxF = Export(alIndex, "standards", CxFType());
    EXPECT_FALSE(std::filesystem::exists(alCxF + ".twsx"));
    EXPECT_NE(FileText(alCxF + ".cxf").find("TW Standards"), std::string::npos);
}

// The program's exchange offers the standards card index its own format
// (the default), then CxF, then the other program's standards.
TEST_F(CardIndexExportTest, TheStandardsImportOffersOwnCxFAndShadeVaultInThisOrder)
{
    // Replaces the services of SetUp by CxF services built around the program's own, before the
    // card index collects its formats.
    ExchangeServices::Install(boost::make_shared<CxfExchangeServices>(boost::make_shared<AppExchangeServices>()));
    StandardDBModel alModel;
    alModel.SetSelectionMode(0);
    alModel.EnableFunction(SELECT_IMPORT);
    alModel.SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, alModel);
    const ImportExportFormats alFormats = alIndex.GetImportFormats();
    std::vector<std::string> alOffered;
    // Name and extension are joined into one text, so a single comparison covers the formats,
    // their order and their number.
    for (const auto& rlFormat : alFormats.GetFormats())
        alOffered.push_back(rlFormat->GetName() + " *." + rlFormat->GetExtension());
    EXPECT_EQ(alOffered, (std::vector<std::string>{"TintWard standards *.twsx", "Color eXchange Format *.cxf",
                                                   "ShadeVault standards *.mif"}));
    // Position 0 is the twsx format, so the own format is also the one preselected.
    EXPECT_EQ(alFormats.GetDefaultIndex(), 0u);
}

TEST_F(CardIndexExportTest, CustomersAreWrittenInTheVersionChosen)
{
    // This card index is built without a model, so it gets its class and its query directly. The
    // entry exported is ACME, stored in SetUp.
    SelectAndEditKunde alIndex(pmParent.get(), String("Customers"), HelpIndex(), 1, 0x7fffffff, 0);
    alIndex.SetClassType(ClassIDs::Kunde, true);
    alIndex.DoQuery();
    // The type text comes from the segment KundenKartei, which is not named after the dialog's
    // class.
    const std::string alV5 = Export(alIndex, "v5", Type("KundenKartei", 0, " V5"));
    EXPECT_NE(FileText(alV5 + ".twcx").find(VersionMark(5)), std::string::npos);
    const std::string alV6 = Export(alIndex, "v6", Type("KundenKartei", 0, " V6"));
    EXPECT_NE(FileText(alV6 + ".twcx").find(VersionMark(6)), std::string::npos);
}
