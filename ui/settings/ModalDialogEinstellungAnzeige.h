#pragma once
// The display settings: which display kinds a job uses, ticked by category.
// OK replaces the open job's list, closes the windows of kinds no longer
// ticked and tidies the records of the other mode; the default button
// stores the ticks in the basic settings.

#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Button.h"
#include "platform/gui/ListBox.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/BitmapPushButton.h"
#include "platform/util/ui/GenericBalloonTextListBox.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "layouts/CodeBuiltLayouts.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

class Einstellung;

class ModalDialogEinstellungAnzeige : public ModalDialogEINST, public RegisterTopWindow
{
public:
    explicit ModalDialogEinstellungAnzeige(Window* pxParent);
    ~ModalDialogEinstellungAnzeige() override;

    long SelectHdl(void*);
    long DefaultClickHdl(void*);
    long OkClickHdl(void*);
    long CancelClickHdl(void*);

    // The box of a display id; null past the last one.
    CheckBox* GetBox(size_t axDisplayID) const;
    size_t GetBoxCount() const { return amBoxes.size(); }
    ListBox& GetCategories() { return amCategories; }
    BitmapPushButton& GetDefaultButton() { return amDefault; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }
    // Shows the boxes of a category, as a choice in the list does.
    void ShowCategory(uint16_t axCategory);

private:
    bool IsTicked(size_t axDisplayID) const;
    // The ticked ids in ascending order into the list.
    void StoreTicks(Einstellung& rxSettings) const;
    void CloseUntickedWindows(bool axAnyTicked);
    void TidyOtherModeRecords(bool axAnyTicked);

    TextSegment amTexts{String("EinstellungAnzeige")};
    BitmapPushButton amDefault;
    GenericBalloonTextListBox<ListBox> amCategories;
    std::vector<boost::shared_ptr<CheckBox>> amBoxes;
    // Where each category's boxes start; one more entry for the end.
    std::vector<size_t> amCategoryStart;
    TOBitmapButtonBar amButtonBar;
    TOBottomBitmapButtonBar amBottomBar;
};
