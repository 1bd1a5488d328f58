#pragma once
// The standards card index over a StandardDBModel: the standards of the
// chosen customer (or all, each then with its customer's name); new and
// imported standards only while a customer is chosen. A new standard takes
// over from the first selected one what the three options ask. The list can
// be sorted by the colour difference to a reference colour. While a scanning
// table is attached the card index tells "Orvana" it is open (82) and closed
// (83), and "Orvana"'s message 81 makes a new standard.

#include "dialogs/SelectObjectsModelDialog.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/util/PostOffice.h"

#include <memory>

#include <functional>

class OrvanaHandOver;
class StandardDBModel;
class TPtMesswert;

class SelectAndEditStandard : public SelectObjectsModelDialog
{
public:
    // The parent is not used: the card index stands over the active top window.
    SelectAndEditStandard(Window* pxParent, StandardDBModel& rxModel);
    ~SelectAndEditStandard() override;

    boost::shared_ptr<ObjectImportCheckInterface> CreateObjectImportCheck() override;
    void PostProcessImportedObjects(Objects& rxObjects) override;
    ClassIDTYPE GetObjectType() override;
    void DoImport() override;
    String GetMailHeader() override;
    String GetMailExportExtension() override;
    boost::shared_ptr<CXFExporter> GetCXFExporter() override;
    // An older-format CxF file when the chosen filter names "CXF"; written
    // to a temporary file that replaces the chosen one only when complete.
    bool CustomExport(const FileDialog& rxDialog, Objects& rxObjects, bool& rxFailed) override;
    void NewObject() override;
    void FillSortListBox() override;
    void RefreshButtons() override;
    boost::shared_ptr<DBObjectInfoDialog> CreateInfoDialog() override;
    void Sort(int axSortPos) override;
    void FillListBoxItem(ListBox& rxList, objectId& rxObject, int axSortPos, bool axIcon) override;
    ImportExportFormats GetExportFormats() override;
    ImportExportFormats GetImportFormats() override;
    bool BuildNewObject(boost::shared_ptr<objectId>& rxResult) override;
    // A read-only standard is refused with a box.
    void ModifyObjectDlg(const boost::shared_ptr<objectId>& rxObject, bool& rxChanged, bool axReadOnly) override;
    void CheckImportObjects(Objects& rxObjects) override;

    // Valid measured values ascending by their difference to the reference,
    // stably; the others after them in their order.
    static void SortByDifference(Objects& rxObjects, int axFormula, const ReflectanceSpectrum& rxReference);
    // The entry text of a standard for the sort position (without icon).
    String EntryText(objectId& rxObject, int axSortPos);
    // The formula of the sort position: below 2 or beyond the list, the first.
    int GetCurrentFormula() const;
    const ReflectanceSpectrum& GetReference() const { return amReference; }
    const std::vector<int>& GetSortFormulas() const { return amFormulas; }

    long OptionsHdl(void*);
    long SortSelectHdl(ListBox* pxList);
    long NewStandardMessageHdl(TORVELEvent*);

    // The reference measurement of a colour-difference sort: true when the
    // user confirmed (the value preset with the reference). The program
    // installs the wizards' measurement dialog; by default the reference stays.
    using ReferenceMeasurer = std::function<bool(Window* pxParent, TPtMesswert& rxValue)>;
    static void InstallReferenceMeasurer(const ReferenceMeasurer& rxMeasurer);

    // The options button's flag.
    static constexpr long SELECTFLAG_OPTIONS = 0x100000;

private:
    static ReferenceMeasurer& Measurer();

    StandardDBModel& rmStandards;
    ReflectanceSpectrum amReference;
    std::vector<int> amFormulas;
    std::unique_ptr<OrvanaHandOver> pmOrvana;
};
