/*
 * Lets the user mark objects of a repository in a list box and stores the marked ones there. Show
 * builds the controls and ends in RefreshData, which fills the list and marks the repository's
 * present choice. The list's handlers pass selection changes and double clicks on to the wizard,
 * which asks CanContinue, then calls AcceptData, then Hide. The controls exist between Show and
 * Hide, so the methods that use them test the pointers first. Positions in the list serve as
 * indices into the repository's objects, a match that overrides of InsertItem and RefreshData have
 * to keep.
 */
#pragma once
// A step that lists database objects with icon and name, beside a column of
// bitmap buttons that derived steps may fill, and hands the chosen objects
// to its repository when the wizard accepts it. List entry i shows element
// i of the repository's objects.

#include "platform/base/Bitmap.h"
#include "platform/gui/ListBox.h"
#include "platform/objui/DBObjectInfoDialog.h"
#include "platform/util/CurrentWaitVisualizer.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TransparentBitmap.h"
#include "platform/wizard/ObjectRepository.h"
#include "platform/wizard/WizardInterface.h"
#include "platform/wizard/WizardStep.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

// The list's style.
constexpr WinBits OBJECTLIST_STYLE = 5;

template <class T>
class ObjectSelectionStep : public WizardStep
{
public:
    // The repository is kept by reference, so it must outlive the step.
    ObjectSelectionStep(ObjectRepository<T>& rxRepository, const std::string& rxDirections)
        : rmRepository(rxRepository), amDirections(rxDirections)
    {
    }
    ~ObjectSelectionStep() override = default;

    std::string GetName() const override { return "Object selection"; }
    std::string GetDirections() const override { return amDirections; }
    void CheckStepExecutability() const override {}
    bool IsStepActive() const override { return true; }

    // Must run before Hide: without a list nothing is collected, and the empty result would
    // replace the repository's choice.
    void AcceptData() override
    {
        // A step that requires no selection leaves the repository's choice as it was, even when
        // entries are marked.
        if (!RequiresSelection())
            return;
        std::vector<boost::shared_ptr<T>> alChosen;
        if (pmListBox)
            for (uint16_t i = 0; i < pmListBox->GetSelectEntryCount(); ++i)
            {
                uint16_t alPos = pmListBox->GetSelectEntryPos(i);
                // The objects are public and can shrink after the list was filled; a position past
                // their end is skipped.
                if (alPos < rmRepository.amObjects.size())
                    alChosen.push_back(rmRepository.amObjects[alPos]);
            }
        rmRepository.SetSelectedObjects(alChosen);
    }

    // The message is left alone, so the wizard refuses without an error box. With three entries
    // marked a multiple selection may go on; a single selection needs exactly one.
    bool CanContinue(std::string&, bool) const override
    {
        if (!RequiresSelection())
            return true;
        const uint16_t alCount = pmListBox ? pmListBox->GetSelectEntryCount() : 0;
        return IsMultiSelect() ? alCount >= 1 : alCount == 1;
    }

    Size GetMinimalSize() const override { return Size(100, 100); }

    // The order matters: the bar must exist before AddButtons so that derived steps can reach it
    // through GetButtonBar, while GetListBox is still null there on a first Show. The list needs
    // its place before it becomes visible, and RefreshData returns at once unless the list exists.
    void Show(Window& rxPage, const Rectangle& rxArea) override
    {
        pmButtonBar.reset(new TOBitmapButtonBar(&rxPage, Point(rxArea.Left(), rxArea.Top()), BUTTONSIZE_NORMAL,
                                                BarOrientation::Vertical));
        AddButtons();
        pmListBox.reset(IsMultiSelect() ? new MultiListBox(&rxPage, OBJECTLIST_STYLE)
                                        : new ListBox(&rxPage, OBJECTLIST_STYLE));
        // Both handlers hold a bare pointer to this step. That works because the step alone owns
        // the list and drops it in Hide or on destruction.
        pmListBox->SetSelectHdl(Link([this](void*) -> long {
            SelectionChanged();
            return 0;
        }));
        pmListBox->SetDoubleClickHdl(Link([this](void*) -> long {
            DoubleClicked();
            return 0;
        }));
        ResizeStep(rxPage, rxArea);
        pmListBox->Show();
        RefreshData();
    }

    // Dropping the info dialog as well makes the next selection after another Show ask
    // GetInfoDialog again. The repository and the prepared icon stay.
    void Hide() override
    {
        pmButtonBar.reset();
        pmListBox.reset();
        pmInfoDialog.reset();
    }

    bool CanResize() const override { return false; }

    // Show uses this for the first layout, although CanResize is false. For an area from x 10 to
    // 470 and a bar 30 wide with buttons, the bar starts at 470 + 10 - 30 = 450. The list starts
    // at 12 and is 460 - 15 - 40 = 405 wide, so it ends at 417.
    void ResizeStep(Window&, const Rectangle& rxArea) override
    {
        long alBarWidth = 0;
        bool alHasButtons = false;
        if (pmButtonBar)
        {
            alBarWidth = pmButtonBar->GetBarSizePixel().Width();
            // A bar without buttons takes no width from the list, which then gets 445 in the same
            // area.
            alHasButtons = pmButtonBar->GetButtonCount() > 0;
            pmButtonBar->SetPosPixel(Point(rxArea.Right() + 10 - alBarWidth, rxArea.Top()));
        }
        long alWidth = rxArea.Right() - rxArea.Left() - 15;
        if (alHasButtons)
            alWidth -= alBarWidth + 10;
        const long alHeight = rxArea.Bottom() - rxArea.Top() - 10;
        if (pmListBox)
            pmListBox->SetPosSizePixel(Point(rxArea.Left() + 2, rxArea.Top() + 2), Size(alWidth, alHeight));
    }

    // Marks the user has set but not yet accepted are lost here, since the list is cleared and
    // only the repository's choice is marked again.
    virtual void RefreshData()
    {
        if (!pmListBox)
            return;
        pmListBox->Clear();
        const std::size_t alCount = rmRepository.amObjects.size();
        // Once an entry; the bar repaints only when it grows by a pixel.
        for (std::size_t i = 0; i < alCount; ++i)
        {
            // An override must append exactly one entry for an object, or later positions no
            // longer match their objects.
            InsertItem(rmRepository.amObjects[i]);
            // The count cannot be zero inside the loop. Four objects report 0, 0.25, 0.5 and 0.75.
            CurrentWaitVisualizer::Display(double(i) / double(alCount));
        }
        for (const auto& rlChosen : rmRepository.GetSelectedObjects())
            for (std::size_t i = 0; i < alCount; ++i)
                if (rmRepository.amObjects[i] == rlChosen)
                {
                    pmListBox->SelectEntryPos(uint16_t(i), true);
                    break;
                }
    }

    // The object is used unchecked, so the offered objects must not contain empty pointers if this
    // default is kept.
    virtual void InsertItem(boost::shared_ptr<T> axObject)
    {
        Bitmap alIcon;
        axObject->GetIcon(alIcon, 0);
        InsertEntry(axObject->GetBezeichnung(), alIcon, true, LISTBOX_APPEND);
    }

    // Decides the list's class in Show and is asked again by CanContinue and DoubleClicked, so the
    // answer must not change while the step is shown.
    virtual bool IsMultiSelect() const { return false; }
    virtual void AddButtons() {}
    // False makes CanContinue agree at once and AcceptData store nothing.
    virtual bool RequiresSelection() const { return true; }

    virtual void SelectionChanged()
    {
        // The dialog is fetched on the first selection and then kept. As long as GetInfoDialog
        // returns nothing, it is asked again on the next change.
        if (!pmInfoDialog)
            pmInfoDialog = GetInfoDialog();
        if (pmInfoDialog)
        {
            // With nothing marked the dialog receives an empty pointer and is hidden.
            boost::shared_ptr<T> alCurrent = GetCurrentSelection();
            pmInfoDialog->ShowObject(alCurrent);
            alCurrent ? pmInfoDialog->Show() : pmInfoDialog->Hide();
        }
        // The wizard then calls CanContinue and sets its buttons. A step that was never given a
        // wizard skips this.
        if (WizardInterface* plWizard = GetWizard())
            plWizard->StepDataChanged();
    }

    // In a single selection a double click also moves on; Wizard::Next finishes instead when this
    // is the last step. In a multiple selection it has no such effect.
    virtual void DoubleClicked()
    {
        if (IsMultiSelect())
            return;
        if (WizardInterface* plWizard = GetWizard())
            plWizard->Next();
    }

    virtual boost::shared_ptr<DBObjectInfoDialog> GetInfoDialog() { return {}; }

    // For tests and derived steps: the list, empty outside Show to Hide.
    ListBox* GetListBox() const { return pmListBox.get(); }

protected:
    // In a multiple selection this is the first marked entry; it is empty when nothing is marked
    // or the list is not there.
    boost::shared_ptr<T> GetCurrentSelection() const
    {
        if (!pmListBox || pmListBox->GetSelectEntryCount() == 0)
            return {};
        uint16_t alPos = pmListBox->GetSelectEntryPos(0);
        return alPos < rmRepository.amObjects.size() ? rmRepository.amObjects[alPos] : boost::shared_ptr<T>();
    }
    boost::shared_ptr<TOBitmapButtonBar> GetButtonBar() const { return pmButtonBar; }
    Window* GetWizardWindow() const { return pmListBox ? pmListBox->GetParent() : nullptr; }
    ObjectRepository<T>& GetRepository() { return rmRepository; }

    // Only the last converted icon is kept. A hundred entries with the same icon convert it once,
    // but two icons in alternation would be converted anew for each entry.
    void InsertEntry(const String& rxText, const Bitmap& rxBitmap, bool axTransparent, unsigned short axPosition)
    {
        if (!pmListBox)
            return;
        if (axTransparent && !rxBitmap.IsEmpty())
        {
            // Entries mostly share one icon: it is made transparent once
            // for the list's background.
            const Color alBackground = pmListBox->GetBackgroundBrush().GetColor();
            // The background counts too, because the conversion depends on it: the same icon on a
            // changed list colour is made again.
            if (!(rxBitmap == amIconSource) || !(alBackground == amIconBackground))
            {
                amIconSource = rxBitmap;
                amIconBackground = alBackground;
                amIcon = TransparentBitmap(rxBitmap, *pmListBox, Point(0, 0), Point(0, 0));
            }
            pmListBox->InsertEntry(rxText, amIcon, axPosition);
        }
        else
            pmListBox->InsertEntry(rxText, rxBitmap, axPosition);
    }

    // Can also be called before Show: the objects are stored, RefreshData finds no list, and Show
    // fills it later. The stored choice is not changed.
    void UpdateAvailableObjects(const std::vector<boost::shared_ptr<T>>& rxObjects)
    {
        rmRepository.amObjects = rxObjects;
        RefreshData();
    }

private:
    ObjectRepository<T>& rmRepository;
    boost::shared_ptr<ListBox> pmListBox;
    boost::shared_ptr<TOBitmapButtonBar> pmButtonBar;
    boost::shared_ptr<DBObjectInfoDialog> pmInfoDialog;
    std::string amDirections;
    // The last icon made transparent, from which bitmap and on which colour.
    Bitmap amIconSource;
    Color amIconBackground;
    Bitmap amIcon;
};
