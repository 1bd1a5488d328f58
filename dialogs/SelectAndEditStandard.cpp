/*
 * Runs the card index of standards on top of StandardDBModel, which supplies the customer and the
 * filters and stores new and imported standards. The constructor sets up the controls and opens
 * the hand-over to Orvana, whose request runs NewObject. Creating and importing need a customer
 * from the model; without one no standard is made or imported. Imported standards are linked to
 * that customer, and are stored after the user has confirmed them. CustomExport writes CXF files
 * itself and declines the other formats.
 */
#include "dialogs/SelectAndEditStandard.h"

#include "dialogs/CardIndexExchange.h"
#include "dialogs/DataAccessGroups.h"
#include "dialogs/OrvanaHandOver.h"
#include "dialogs/StandardDBModel.h"
#include "dialogs/StandardInfoDialog.h"
#include "dialogs/StandardMessenOptions.h"
#include "dialogs/TrailingNumber.h"
#include "domain/ExchangeServices.h"
#include "domain/Editors.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "domain/TolSet.h"
#include "platform/base/Assertion.h"
#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/colour/DeltaEFormula.h"
#include "platform/cxf/CxfBridge.h"
#include "platform/gui/FileDialog.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/util/HelpTopicFiles.h"
#include "platform/objui/ConfirmDialog.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "platform/util/UserSettingAccessors.h"
#include "sql/ObjectImportCheck.h"
#include "sql/ObjectImportCheckStandard.h"
#include "sql/ObjectImportRenaming.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <system_error>

namespace
{
const char* const STANDARD_EXTENSION = "twsx";
constexpr unsigned short MSG_NEW_STANDARD = 81;
constexpr unsigned short MSG_INDEX_OPEN = 82;
constexpr unsigned short MSG_INDEX_CLOSED = 83;
constexpr long OPTIONS_GAP = 15;

// Puts the object browser's customer children back however the editor ends.
struct KarteiModeScope
{
    // KarteiMode is 2 while the object lives, and the destructor writes the old value back even
    // when an exception leaves the block. Scopes can nest, since each keeps the value it found.
    KarteiModeScope() : amSaved(KarteiMode) { KarteiMode = 2; }
    ~KarteiModeScope() { KarteiMode = amSaved; }
    int16_t amSaved;
};

} // namespace

// One measurer shared by the whole program and built on first use, so it can be installed before
// any dialog exists. A later install replaces the earlier one.
SelectAndEditStandard::ReferenceMeasurer& SelectAndEditStandard::Measurer()
{
    static ReferenceMeasurer agMeasurer;
    return agMeasurer;
}

void SelectAndEditStandard::InstallReferenceMeasurer(const ReferenceMeasurer& rxMeasurer)
{
    Measurer() = rxMeasurer;
}

SelectAndEditStandard::SelectAndEditStandard(Window*, StandardDBModel& rxModel)
    : SelectObjectsModelDialog(rxModel), rmStandards(rxModel), amReference(DeltaEFormulas::CreateWhiteSpectrum()),
      amFormulas{DE_CIELAB, DE_CMC, DE_CIE94, DE_CIEDE2000}
{
    // A page of the caller's (the series editor's) wins over the card index's
    // own; the caller's help id stays.
    if (rxModel.GetHelpIndex().IsEmpty())
        ChangeHelpId(rxModel.GetHelpIndex().GetId(),
                     String(HelpTopicFiles::Modifying_standards_and_creating_new_standards_General));
    FillSortListBox();
    GetSortListBox().SetSelectHdl(Link([this](void* pxList) { return SortSelectHdl(static_cast<ListBox*>(pxList)); }));
    GetSortListBox().Show();
    AddGap(OPTIONS_GAP);
    AddButton(TextSegment("SelectAndEditStandard")[2], SELECTFLAG_OPTIONS, Link(this, &SelectAndEditStandard::OptionsHdl),
              Bitmap(ResId(1013)));
    SetClassType(ClassIDs::Standard, true);
    // The handler captures this dialog, so it must not stay installed longer than the dialog
    // lives; holding the hand-over as a member ties the two together.
    pmOrvana = std::make_unique<OrvanaHandOver>(
        MSG_INDEX_OPEN, MSG_INDEX_CLOSED, MSG_NEW_STANDARD,
        [this](TORVELEvent* pxEvent) { return NewStandardMessageHdl(pxEvent); });
    const std::vector<std::string> alFilters = rmStandards.GetFilters();
    if (!alFilters.empty())
    {
        ListBox& rlFilters = GetFilterListBox();
        rlFilters.Clear();
        GetFilterLabel().SetText(TextSegment("ClientInfo")[1] + String(":"));
        GetFilterLabel().Show();
        Bitmap alIcon;
        Kunde().GetIcon(alIcon, 0);
        for (const std::string& rlFilter : alFilters)
            rlFilters.InsertEntry(String(rlFilter), alIcon);
        rlFilters.Show();
        // The filter label and list become visible only in this branch, so the layout is worked
        // out again.
        Relayout();
    }
}

SelectAndEditStandard::~SelectAndEditStandard() = default;

long SelectAndEditStandard::NewStandardMessageHdl(TORVELEvent*)
{
    NewObject();
    return 1;
}

boost::shared_ptr<ObjectImportCheckInterface> SelectAndEditStandard::CreateObjectImportCheck()
{
    return boost::make_shared<ObjectImportCheck>(ClassIDs::Standard);
}

// Links each imported standard to the model's customer. An object that is no standard is reported
// and left out, and the others still get their link.
void SelectAndEditStandard::PostProcessImportedObjects(Objects& rxObjects)
{
    const boost::shared_ptr<Kunde> alCustomer = rmStandards.GetCustomer();
    if (!alCustomer)
        return;
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
    {
        const auto plStandard = boost::dynamic_pointer_cast<Standard>(rlObject);
        if (!plStandard)
        {
            ShowAssertionDialog("plStandard.get() != 0", ".\\Source\\sledtstd", 230);
            continue;
        }
        plStandard->GetKundeLink().Set(alCustomer);
    }
}

ClassIDTYPE SelectAndEditStandard::GetObjectType()
{
    return ClassIDs::Standard;
}

void SelectAndEditStandard::DoImport()
{
    // The scope has to be built before the import and stay alive until it returns, so that the
    // customer is set for the whole run.
    ImportCustomerScope alScope(rmStandards.GetCustomer());
    if (rmStandards.GetCustomer())
        SelectObjectsModelDialog::DoImport();
}

String SelectAndEditStandard::GetMailHeader()
{
    return TextSegment("SelectAndEditStandard")[12];
}

String SelectAndEditStandard::GetMailExportExtension()
{
    return String(STANDARD_EXTENSION);
}

boost::shared_ptr<CXFExporter> SelectAndEditStandard::GetCXFExporter()
{
    return ExchangeServices::Get().GetCXFExporter(ClassIDs::Standard);
}

// The return value says whether the format was handled here, not whether the export worked: a
// failed CXF export returns true with rxFailed set. For a filter text without the upper-case
// letters CXF it returns false and leaves rxFailed alone.
bool SelectAndEditStandard::CustomExport(const FileDialog& rxDialog, Objects& rxObjects, bool& rxFailed)
{
    if (rxDialog.GetCurFilter().ToStdString().find("CXF") == std::string::npos)
        return false;
    WaitHandler alWait;
    // The document is written beside the target, for instance to colours.cxf.part, and renamed
    // only once it is complete. A failed save therefore leaves a file already standing at the
    // target path as it was.
    const std::string alTemp = rxDialog.GetPath() + ".part";
    try
    {
        const boost::shared_ptr<CxfBridge> alDocument = CxfBridge::CreateCxF();
        for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
        {
            rlObject->Refresh();
            const auto plStandard = boost::dynamic_pointer_cast<Standard>(rlObject);
            if (plStandard)
                plStandard->WriteCXF(alDocument);
        }
        if (!alDocument->Save(alTemp))
            throw std::runtime_error("not saved");
        std::filesystem::rename(alTemp, rxDialog.GetPath());
        rxFailed = false;
    }
    catch (const std::exception&)
    {
        // The overload with an error code does not throw, so a temporary file that was never
        // written causes no second failure here.
        std::error_code alIgnored;
        std::filesystem::remove(alTemp, alIgnored);
        rxFailed = true;
    }
    return true;
}

void SelectAndEditStandard::NewObject()
{
    if (const boost::shared_ptr<Kunde> alCustomer = rmStandards.GetCustomer())
    {
        const auto alStandard = boost::make_shared<Standard>(alCustomer);
        KarteiModeScope alMode;
        Toleranz alTolerance;
        float alCheckFactor = 1.0f;
        // The configured tolerance is the starting value; a selected standard's tolerance replaces
        // it below when the option asks for it.
        TolSet(UserConfig::Instance()).GetData(alTolerance, alCheckFactor);
        alStandard->SetToleranz(alTolerance);
        Objects alSelected;
        GetSelected(alSelected, PT_READ_LOCK);
        if (!alSelected.empty())
        {
            unsigned char alName = 0, alInfo = 0, alTol = 1;
            ReadStdOptions(alName, alInfo, alTol);
            // Only the first selected object serves as the template, and each option decides on
            // its own what is taken from it.
            const objectId& rlFirst = *alSelected.front();
            if (alName)
                alStandard->SetBezeichnung(String(IncrementTrailingNumber(rlFirst.GetBezeichnung().ToStdString())));
            if (alInfo)
                alStandard->SetZusatzInfo(rlFirst.GetZusatzInfo());
            // An object of another class has no tolerance to give, so the configured one stays.
            if (const auto* plFirst = dynamic_cast<const SampleMitToleranz*>(&rlFirst); plFirst && alTol)
                alStandard->SetToleranz(plFirst->GetToleranz());
        }
        if (Editors::Get().EditStandard(this, TextSegment("SelectAndEditStandard")[3], *alStandard))
        {
            // The order counts: the standard is checked before it is stored, and the list is
            // refreshed only after the customer's standards have been cleared. A cancelled editor
            // skips all of it.
            ObjectImportCheckStandard().CheckObject(*alStandard);
            rmStandards.StoreNewStandard(alStandard);
            alCustomer->ClearStandards();
            Refresh(false);
        }
    }
    // Sent even when there was no customer or the editor was cancelled, so each request that
    // reached NewObject is followed by the opening message again.
    OrvanaHandOver::Send(MSG_INDEX_OPEN);
}

long SelectAndEditStandard::OptionsHdl(void*)
{
    RunStandardMessenOptions(this);
    return 0;
}

void SelectAndEditStandard::RefreshButtons()
{
    // The base class goes first, so that the model has the last word on the New and Import
    // buttons.
    SelectObjectsModelDialog::RefreshButtons();
    EnableButton(SELECTFLAG_NEW, rmStandards.IsFunctionAvailable(SELECT_NEW));
    EnableButton(SELECTFLAG_IMPORT, rmStandards.IsFunctionAvailable(SELECT_IMPORT));
}

boost::shared_ptr<DBObjectInfoDialog> SelectAndEditStandard::CreateInfoDialog()
{
    auto alPane = boost::make_shared<StandardInfoDialog>(this);
    alPane->SetInfoLink(Link([this](void*) {
        ShowInfo();
        return 0L;
    }));
    return alPane;
}

ImportExportFormats SelectAndEditStandard::GetExportFormats()
{
    return CardIndexExchange::OwnExportFormats(TextSegment("SelectAndEditStandard")[0].ToStdString(),
                                               STANDARD_EXTENSION);
}

ImportExportFormats SelectAndEditStandard::GetImportFormats()
{
    return CardIndexExchange::OwnImportFormats(TextSegment("SelectAndEditStandard")[0].ToStdString(),
                                               STANDARD_EXTENSION, ClassIDs::Standard);
}

bool SelectAndEditStandard::BuildNewObject(boost::shared_ptr<objectId>& rxResult)
{
    // Without a customer the result stays empty and false is returned. The new standard is not
    // stored here.
    rxResult.reset();
    if (const boost::shared_ptr<Kunde> alCustomer = rmStandards.GetCustomer())
        rxResult = boost::make_shared<Standard>(alCustomer);
    return bool(rxResult);
}

void SelectAndEditStandard::ModifyObjectDlg(const boost::shared_ptr<objectId>& rxObject, bool& rxChanged,
                                            bool axReadOnly)
{
    rxChanged = false;
    const auto alStandard = boost::dynamic_pointer_cast<Standard>(rxObject);
    if (!alStandard)
        return;
    // A standard of a group the user may not write is not changed here.
    if (axReadOnly || IsReadOnlyForUser(*alStandard) || IsReadOnly(*alStandard))
    {
        // The general read-only box appears only when the group message was not given, so the user
        // sees one explanation and not two.
        if (!TellReadOnlyByGroup(this, *alStandard))
            InfoBox(this, alStandard->GetBezeichnung() + TextSegment("SelectObject")[37]).Execute();
        return;
    }
    alStandard->Modify(this, rxChanged, false);
}

void SelectAndEditStandard::CheckImportObjects(Objects& rxObjects)
{
    if (!ConfirmDialog(this, TextSegment("SelectAndEditStandard")[7]).DoConfirm(rxObjects))
        return;
    // The copy is taken after the question. It is a list of its own but shares the standards, so
    // storing works on the same objects that rxObjects holds.
    const Objects alCopy = rxObjects;
    rmStandards.StoreImportedStandards(alCopy);
}
