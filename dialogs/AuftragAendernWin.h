#pragma once
// The job edit dialog: the job's name, paper white and series, edited on a
// working copy that goes back into the caller's job only on OK. The series
// list's lines, the commands, the drops and the reference transfer are
// members too; their bodies live in AuftragAendernWin*.cpp by subject.

#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Accelerator.h"
#include "platform/gui/BasicDragAndDropListBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/GenericBalloonTextListBox.h"
#include "platform/util/ui/TOBitmapButton.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

#include <boost/shared_ptr.hpp>

#include <memory>

class Auftrag;
class FarbmusterControl;
class OrvanaHandOver;
class SampleMitToleranz;
class Serie;
class TolSetVisual;

// The button ids of the command bar.
constexpr uint16_t JOBEDIT_PAPERWHITE = 22223;
constexpr uint16_t JOBEDIT_NEW = 256;
constexpr uint16_t JOBEDIT_MODIFY = 512;
constexpr uint16_t JOBEDIT_DELETE = 64;
constexpr uint16_t JOBEDIT_SEND_REFERENCES = 22222;
// The accelerator item and key code of F3.
constexpr uint16_t JOBEDIT_F3 = 770;

using JobPaperWhiteListBox = GenericBalloonTextListBox<ListBox>;
using JobSeriesListBox = BasicDragAndDropListBox<GenericBalloonTextListBox<ListBox>>;

class AuftragAendernWin : public ModalDialog, public RegisterTopWindow
{
public:
    // The smallest size the dialog keeps.
    static constexpr long MIN_WIDTH = 840;
    static constexpr long MIN_HEIGHT = 450;
    // The width up to which a series' name fits beside the list's bitmap.
    static constexpr int BALLOON_WIDTH_LIMIT = 175;

    AuftragAendernWin(Window* pxParent, const String& rxTitle, unsigned long axHelpId);
    ~AuftragAendernWin() override;

    void SetReadOnly();
    // True when the user accepted; rxJob then holds the edited state.
    bool Execute(boost::shared_ptr<Auftrag>& rxJob);

    void Resize() override;
    void EnableControls();
    void SetScanningTableHandOver(bool axOn);

    long OkHdl(void*);
    long CancelHdl(void*);
    long AccelHdl(void* pxAccelerator);
    virtual void HandleAccelerator(Accelerator* pxAccelerator);

    // The series list.
    String GetEntryText(const SampleMitToleranz& rxSample, bool axWithTolerance) const;
    void InsertSeriesEntry(const boost::shared_ptr<Serie>& rxSerie, uint16_t axPos = LISTBOX_APPEND);
    void FillSeriesList();
    void FillPaperWhiteList();
    long SeriesSelectHdl(void*);
    void ShowCurrentSeries();
    String MakeUniqueSeriesName(const String& rxBase, bool axSkipCurrent);
    // Fills the String given with the current series' text record; 0 without one.
    long DragTextHdl(void* pxText);
    // Moves the selected series to the drop gap of the DropEvent given.
    long MoveSeriesHdl(void* pxEvent);
    // The column titles over the list, for the instrument's colour system.
    String MakeColumnHeader() const;

    // The commands.
    long NameModifyHdl(void*);
    long NameButtonHdl(void*);
    long PaperWhiteHdl(void*);
    long PaperWhiteSelectHdl(void* pxList);
    long NewSeriesHdl(void*);
    long EditSeriesHdl(void*);
    long DeleteSeriesHdl(void*);
    long LoadFromHueRelay(void*);
    // Whether to take a measured value of another condition: false skips it;
    // rxStop set ends the loading.
    bool AskConditionMismatch(bool axAsk, bool& rxStop);

    // Drops into the series list (AuftragAendernWinDrop.cpp).
    long QueryDropHdl(void* pxEvent);
    long DropHdl(void* pxEvent);
    long StartDragHdl(void*);
    long EndDragHdl(void*);

    // The reference transfer to the instrument (AuftragAendernWinTransfer.cpp).
    long SendReferencesHdl(void*);
    // The text number of button 22222 (14 or 28), 0 when it is not offered.
    static int ReferenceButtonText();

    // For tests and hosts.
    const boost::shared_ptr<Auftrag>& GetJob() const { return pmJob; }
    bool IsReadOnly() const { return amReadOnly; }
    Edit& GetNameEdit() { return amNameEdit; }
    TOBitmapButton& GetNameButton() { return amNameButton; }
    FixedText& GetToleranceLabel() { return amToleranceLabel; }
    FixedText& GetSeriesName() { return amSeriesName; }
    TolSetVisual& GetTolSetVisual() { return *pmTolSetVisual; }
    FarbmusterControl& GetColorPatch() { return *pmColorPatch; }
    FixedText& GetColumnHeader() { return amColumnHeader; }
    JobPaperWhiteListBox& GetPaperWhiteList() { return amPaperWhiteList; }
    JobSeriesListBox& GetSeriesList() { return amSeriesList; }
    TOBitmapButtonBar& GetButtonBar() { return amButtonBar; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }
    Accelerator& GetAccelerator() { return amAccelerator; }

private:
    TextSegment amTexts;
    boost::shared_ptr<Auftrag> pmJob;
    bool amColorDragActive = false;
    bool amReadOnly = false;
    FixedText amNameLabel;
    Edit amNameEdit;
    TOBitmapButton amNameButton;
    FixedText amToleranceLabel;
    FixedText amSeriesName;
    std::unique_ptr<TolSetVisual> pmTolSetVisual;
    std::unique_ptr<FarbmusterControl> pmColorPatch;
    FixedText amColumnHeader;
    JobPaperWhiteListBox amPaperWhiteList;
    JobSeriesListBox amSeriesList;
    TOBitmapButtonBar amButtonBar;
    TOBottomBitmapButtonBar amBottomBar;
    Accelerator amAccelerator;
    bool amAccelBusy = false;
    // While it lives, message 81 of the scanning table's partner runs the
    // new-series command; it restores the earlier handler when it ends.
    std::unique_ptr<OrvanaHandOver> pmHandOver;
};
