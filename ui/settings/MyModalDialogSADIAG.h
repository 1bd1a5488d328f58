#pragma once
// The series and display activation: which series the job-mode windows
// show and which display kinds the series-mode windows show, on two panes
// switched by the mode buttons. OK hands both choices and the mode to the
// model.

#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Button.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/ListBox.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/CheckListBox.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "layouts/CodeBuiltLayouts.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <utility>
#include <vector>

class TintWardenModel;

// The series of the open job, checked where a job-mode record shows one.
class MyWindowSACTWIN : public WindowACTWIN
{
public:
    static constexpr int cgPageSize = 24;

    MyWindowSACTWIN(Window* pxDialog, TintWardenModel& rxModel);
    ~MyWindowSACTWIN() override;
    void Show() override;
    void Hide() override;
    // The keys of the checked series, ascending.
    void GetCheckedSeries(std::vector<int>& rxSeries) const;

    CheckListBox<ListBox>& GetList() { return *pmList; }
    BitmapPushButton& GetNextButton() { return amBitmapPushButton3; }
    BitmapPushButton& GetPreviousButton() { return amBitmapPushButton5; }
    BitmapPushButton& GetCheckAllButton() { return amBitmapPushButton2; }
    // Whether job mode arranges its windows ("Job"/"ArrangeWin").
    CheckBox& GetArrangeBox() { return amCheckBox6; }
    long CheckAllHdl(void*);
    long UncheckAllHdl(void*);
    long NextPageHdl(void*);
    long PreviousPageHdl(void*);

private:
    void Refresh();

    TextSegment amTexts{String("SerienAktivieren")};
    TintWardenModel& rmModel;
    int amCount = 0;
    int amPage = 0;
    std::unique_ptr<CheckListBox<ListBox>> pmList;
};

// The display kinds of the job's settings, checked where a series-mode
// record shows one.
class MyWindowAACTWIN : public WindowACTWIN
{
public:
    MyWindowAACTWIN(Window* pxDialog, TintWardenModel& rxModel);
    ~MyWindowAACTWIN() override;
    void Show() override;
    void Hide() override;
    // The ids of the checked kinds, in the settings' order.
    void GetCheckedDisplays(std::vector<int>& rxDisplays) const;

    CheckBox* GetBox(int axDisplayID) const;
    BitmapPushButton& GetCheckAllButton() { return amBitmapPushButton2; }
    // Whether series mode arranges its windows ("Serie"/"ArrangeWin").
    CheckBox& GetArrangeBox() { return amCheckBox6; }
    long CheckAllHdl(void*);
    long UncheckAllHdl(void*);

private:
    TextSegment amTexts{String("AnzeigenAktivieren")};
    TintWardenModel& rmModel;
    std::vector<std::pair<int, boost::shared_ptr<CheckBox>>> amBoxes;
};

class MyModalDialogSADIAG : public ModalDialog, public RegisterTopWindow
{
public:
    MyModalDialogSADIAG(Window* pxParent, TintWardenModel& rxModel);
    ~MyModalDialogSADIAG() override;

    long OkButtonHdl(void*);
    long CancelButtonHdl(void*);
    long JobModeClickHdl(void*);
    long SeriesModeClickHdl(void*);

    MyWindowSACTWIN& GetSeriesPane() { return amSeries; }
    MyWindowAACTWIN& GetDisplayPane() { return amDisplays; }
    RadioButton& GetJobModeButton() { return amJobMode; }
    RadioButton& GetSeriesModeButton() { return amSeriesMode; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    // Checks the mode's button and shows its pane, the other's hidden.
    void ShowMode(bool axSeriesMode);

    TextSegment amTexts{String("Sadiag")};
    GroupBox amModeBox;
    RadioButton amJobMode;
    RadioButton amSeriesMode;
    MyWindowSACTWIN amSeries;
    MyWindowAACTWIN amDisplays;
    TintWardenModel& rmModel;
    TOBottomBitmapButtonBar amBottomBar;
};
