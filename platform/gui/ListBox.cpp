/*
 * Puts the ListBox interface on one of two Qt widgets: a QComboBox for WB_DROPDOWN, a QListWidget
 * otherwise. The factory given to the constructor makes the widget, then Connect ties its signals
 * to Select and DoubleClick, which call the handlers. Later methods find the widget again with
 * ListOf or ComboOf and branch on which one answers. Entries live in the widget itself, with the
 * source of their bitmap in data roles beside the icon. Methods that change entries or selection
 * raise amProgrammatic, so that the list's selection signal does not reach Select.
 */
#include "platform/gui/ListBox.h"

#include "platform/gui/BitmapQt.h"
#include "platform/gui/ControlQt.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/QtConvert.h"

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

using namespace guiqt;

namespace
{
// An icon cannot tell which resource or file it came from, so each entry carries that as item data
// for GetEntryBitmap.
constexpr int cgResIdRole = Qt::UserRole;
constexpr int cgFileRole = Qt::UserRole + 1;
// A bitmap made from pixels keeps them, so that it reads back whole.
constexpr int cgPixelsRole = Qt::UserRole + 2;

WindowImpl* NewList(Window* pxParent, WinBits axStyle, bool axMulti)
{
    EnsureQtApplication();
    // A combo box has one current entry, so axMulti does not matter here; the scroll bar and
    // border styles are not applied either.
    if (axStyle & WB_DROPDOWN)
    {
        auto* plCombo = new QComboBox;
        plCombo->setEditable(false);
        return NewControlImpl(pxParent, plCombo);
    }
    auto* plList = new QListWidget;
    plList->setUniformItemSizes(true);
    // Makes the scroll bar count in entries: GetFirstVisibleEntryPos, SetTopEntry and Scroll take
    // its value for an entry position.
    plList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    plList->setSelectionMode(axMulti ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    plList->setHorizontalScrollBarPolicy(axStyle & WB_HSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    plList->setFrameShape(axStyle & WB_BORDER ? QFrame::StyledPanel : QFrame::NoFrame);
    return NewControlImpl(pxParent, plList);
}

WindowImpl* NewListBox(Window* pxParent, WinBits axStyle) { return NewList(pxParent, axStyle, false); }
WindowImpl* NewMultiListBox(Window* pxParent, WinBits axStyle) { return NewList(pxParent, axStyle, true); }

QListWidget* ListOf(const Window* pxWindow) { return qobject_cast<QListWidget*>(OutputOf(pxWindow)); }
QComboBox* ComboOf(const Window* pxWindow) { return qobject_cast<QComboBox*>(OutputOf(pxWindow)); }

QVariant FileOf(const Bitmap& rxBitmap) { return QString::fromStdString(rxBitmap.GetFile()); }

QVariant PixelsOf(const Bitmap& rxBitmap)
{
    return rxBitmap.GetPixels() ? QVariant(QtConvert::ToQImage(*rxBitmap.GetPixels())) : QVariant();
}

// Takes the first source that is there, in the order pixels, file, resource id; id 0 with neither
// of the others gives a default Bitmap.
Bitmap BitmapOf(const QVariant& rxResId, const QVariant& rxFile, const QVariant& rxPixels)
{
    if (rxPixels.canConvert<QImage>() && !rxPixels.value<QImage>().isNull())
        return Bitmap(boost::make_shared<const BitmapPixels>(QtConvert::FromQImage(rxPixels.value<QImage>())));
    if (!rxFile.toString().isEmpty())
        return Bitmap(rxFile.toString().toStdString());
    return rxResId.toUInt() ? Bitmap(ResId(rxResId.toUInt())) : Bitmap();
}

// Keeps the program's own changes of the selection from reaching Select.
struct ProgrammaticScope
{
    bool& rmFlag;
    // The earlier value comes back at the end, not false, so a scope inside another leaves the
    // outer one in force.
    bool amBefore;
    explicit ProgrammaticScope(bool& rxFlag) : rmFlag(rxFlag), amBefore(rxFlag) { rmFlag = true; }
    ~ProgrammaticScope() { rmFlag = amBefore; }
};
} // namespace

ListBox::ListBox(Window* pxParent, WinBits axStyle) : ListBox(pxParent, axStyle, &NewListBox) {}
ListBox::ListBox(Window* pxParent, const ResId& rxId) : ListBox(pxParent, rxId, "ListBox", &NewListBox) {}

ListBox::ListBox(Window* pxParent, WinBits axStyle, ImplFactory axFactory) : Control(pxParent, axStyle, axFactory)
{
    Connect();
}

ListBox::ListBox(Window* pxParent, const ResId& rxId, const char* pxKind, ImplFactory axFactory)
    : Control(pxParent, rxId, pxKind, axFactory)
{
    Connect();
}

ListBox::~ListBox() = default;

void ListBox::Connect()
{
    if (QListWidget* plList = ListOf(this))
    {
        // The colour the entries stand on.
        ChangeBackgroundBrush(Brush(QtConvert::FromQColor(plList->palette().color(QPalette::Base))));
        GetWindowImpl()->pmBridge->AddInput(plList->viewport());
        // This signal also comes when the program changes the selection, hence the flag;
        // QComboBox::activated below comes for the user's choices alone and needs no test.
        ConnectControl(this, plList, &QListWidget::itemSelectionChanged, [](ListBox* pxList) {
            if (!pxList->amProgrammatic)
                pxList->Select();
        });
        ConnectControl(this, plList, &QListWidget::itemDoubleClicked, [](ListBox* pxList) { pxList->DoubleClick(); });
    }
    else if (QComboBox* plCombo = ComboOf(this))
        ConnectControl(this, plCombo, &QComboBox::activated, [](ListBox* pxList) { pxList->Select(); });
}

void ListBox::Select()
{
    amSelectHdl.Call(this);
}

void ListBox::DoubleClick()
{
    amDoubleClickHdl.Call(this);
}

uint16_t ListBox::InsertEntry(const String& rxText, uint16_t axPos) { return InsertEntry(rxText, Bitmap(), axPos); }

uint16_t ListBox::InsertEntry(const String& rxText, const Bitmap& rxBitmap, uint16_t axPos)
{
    ProgrammaticScope alScope(amProgrammatic);
    uint16_t alCount = GetEntryCount();
    // LISTBOX_APPEND relies on this limit: with 3 entries, 0xFFFF becomes 3, the end.
    uint16_t alPos = axPos > alCount ? alCount : axPos;
    // Sorting overrides axPos. The search stops at the first greater entry, so a text equal to one
    // already there goes after it; it relies on the present entries being in order.
    if (GetStyle() & WB_SORT)
    {
        alPos = 0;
        while (alPos < alCount && GetEntry(alPos).Compare(rxText) != COMPARE_GREATER)
            ++alPos;
    }
    QPixmap alPixmap = PixmapOf(rxBitmap, true);
    if (QListWidget* plList = ListOf(this))
    {
        auto* plItem = new QListWidgetItem(ToQ(rxText));
        if (!alPixmap.isNull())
            plItem->setIcon(QIcon(alPixmap));
        plItem->setData(cgResIdRole, rxBitmap.GetResId().GetId());
        plItem->setData(cgFileRole, FileOf(rxBitmap));
        plItem->setData(cgPixelsRole, PixelsOf(rxBitmap));
        plList->insertItem(alPos, plItem);
        // One icon size serves the whole list, so it grows to hold each new bitmap: 16x16 and then
        // 24x12 give 24x16. Removing entries does not shrink it.
        if (!alPixmap.isNull())
            plList->setIconSize(plList->iconSize().expandedTo(alPixmap.size()));
    }
    else if (QComboBox* plCombo = ComboOf(this))
    {
        // Read before the insert, as Qt makes the first entry of an empty combo box current by
        // itself. Afterwards the index follows its entry: with 2 current, an insert at 1 makes it
        // 3 and one at 3 leaves it 2, while -1 stays -1.
        int alCurrent = plCombo->currentIndex();
        plCombo->insertItem(alPos, alPixmap.isNull() ? QIcon() : QIcon(alPixmap), ToQ(rxText));
        plCombo->setItemData(alPos, rxBitmap.GetResId().GetId(), cgResIdRole);
        plCombo->setItemData(alPos, FileOf(rxBitmap), cgFileRole);
        plCombo->setItemData(alPos, PixelsOf(rxBitmap), cgPixelsRole);
        // An insert does not select an entry.
        plCombo->setCurrentIndex(alCurrent < 0 ? -1 : (alCurrent >= alPos ? alCurrent + 1 : alCurrent));
        // The opened list is as wide as its widest entry, however narrow the box.
        const int alEntry = plCombo->view()->sizeHintForColumn(0) +
                            plCombo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
        plCombo->view()->setMinimumWidth(std::max(plCombo->view()->minimumWidth(), alEntry));
    }
    return alPos;
}

void ListBox::RemoveEntry(uint16_t axPos)
{
    ProgrammaticScope alScope(amProgrammatic);
    // takeItem gives up ownership, so the item is deleted here; for a position past the end it
    // answers null and nothing happens.
    if (QListWidget* plList = ListOf(this))
        delete plList->takeItem(axPos);
    else if (QComboBox* plCombo = ComboOf(this); plCombo && axPos < plCombo->count())
        plCombo->removeItem(axPos);
}

// Removes the first entry with this text; later duplicates stay.
void ListBox::RemoveEntry(const String& rxText)
{
    uint16_t alPos = GetEntryPos(rxText);
    if (alPos != LISTBOX_ENTRY_NOTFOUND)
        RemoveEntry(alPos);
}

void ListBox::Clear()
{
    ProgrammaticScope alScope(amProgrammatic);
    if (QListWidget* plList = ListOf(this))
        plList->clear();
    else if (QComboBox* plCombo = ComboOf(this))
        plCombo->clear();
}

uint16_t ListBox::GetEntryCount() const
{
    if (QListWidget* plList = ListOf(this))
        return uint16_t(plList->count());
    if (QComboBox* plCombo = ComboOf(this))
        return uint16_t(plCombo->count());
    return 0;
}

String ListBox::GetEntry(uint16_t axPos) const
{
    if (QListWidget* plList = ListOf(this))
        return axPos < plList->count() ? FromQ(plList->item(axPos)->text()) : String();
    if (QComboBox* plCombo = ComboOf(this))
        return axPos < plCombo->count() ? FromQ(plCombo->itemText(axPos)) : String();
    return String();
}

uint16_t ListBox::GetEntryPos(const String& rxText) const
{
    for (uint16_t alPos = 0; alPos < GetEntryCount(); ++alPos)
        if (GetEntry(alPos) == rxText)
            return alPos;
    return LISTBOX_ENTRY_NOTFOUND;
}

Bitmap ListBox::GetEntryBitmap(uint16_t axPos) const
{
    if (axPos >= GetEntryCount())
        return Bitmap();
    if (QListWidget* plList = ListOf(this))
        return BitmapOf(plList->item(axPos)->data(cgResIdRole), plList->item(axPos)->data(cgFileRole),
                        plList->item(axPos)->data(cgPixelsRole));
    // Not null here: without a list or combo box the count is 0 and the check above has already
    // returned.
    QComboBox* plCombo = ComboOf(this);
    return BitmapOf(plCombo->itemData(axPos, cgResIdRole), plCombo->itemData(axPos, cgFileRole),
                    plCombo->itemData(axPos, cgPixelsRole));
}

Size ListBox::GetEntryBitmapSize(uint16_t axPos) const
{
    Bitmap alBitmap = GetEntryBitmap(axPos);
    return alBitmap.IsEmpty() ? Size() : FromQ(PixmapOf(alBitmap).size());
}

// Asks the style where it puts the decoration, with an option filled by hand to match what the
// item view draws. A change to how entries are drawn has to be repeated here, or the rectangle no
// longer fits the picture.
Rectangle ListBox::GetEntryBitmapRect(uint16_t axPos) const
{
    QListWidget* plList = ListOf(this);
    QListWidgetItem* plItem = plList ? plList->item(axPos) : nullptr;
    if (!plItem || plItem->icon().isNull())
        return Rectangle();
    QStyleOptionViewItem alOption;
    alOption.initFrom(plList->viewport());
    alOption.rect = plList->visualItemRect(plItem);
    alOption.features = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    alOption.decorationSize = plList->iconSize();
    alOption.icon = plItem->icon();
    alOption.text = plItem->text();
    alOption.font = plList->font();
    alOption.fontMetrics = plList->fontMetrics();
    alOption.showDecorationSelected = true;
    alOption.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    alOption.decorationPosition = QStyleOptionViewItem::Left;
    alOption.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    alOption.decorationAlignment = Qt::AlignCenter;
    const QRect alRect = plList->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &alOption, plList);
    // Mouse positions are the output's, around the item view's viewport.
    QWidget* plOutput = guiqt::OutputOf(this);
    // visualItemRect counts from the viewport, which lies inside the frame: with the viewport at
    // (1,1), a rectangle at (3,2) moves to (4,3).
    const QPoint alOffset = plOutput ? plList->viewport()->mapTo(plOutput, QPoint(0, 0)) : QPoint();
    return guiqt::FromQ(alRect.translated(alOffset));
}

void ListBox::SelectEntryPos(uint16_t axPos, bool axSelect)
{
    ProgrammaticScope alScope(amProgrammatic);
    if (axPos >= GetEntryCount())
        return;
    if (QListWidget* plList = ListOf(this))
    {
        // setCurrentRow also moves the place from which the arrow keys go on, which setSelected
        // alone would leave behind. In a MultiListBox just the entry's own state changes, so the
        // others stay selected.
        if (axSelect && plList->selectionMode() == QAbstractItemView::SingleSelection)
            plList->setCurrentRow(axPos);
        plList->item(axPos)->setSelected(axSelect);
    }
    else if (QComboBox* plCombo = ComboOf(this))
    {
        // Deselecting has an effect for the current entry alone: with 2 current, deselecting 1
        // leaves 2.
        if (axSelect)
            plCombo->setCurrentIndex(axPos);
        else if (plCombo->currentIndex() == axPos)
            plCombo->setCurrentIndex(-1);
    }
}

void ListBox::SelectEntry(const String& rxText, bool axSelect)
{
    uint16_t alPos = GetEntryPos(rxText);
    if (alPos != LISTBOX_ENTRY_NOTFOUND)
        SelectEntryPos(alPos, axSelect);
}

void ListBox::SetNoSelection()
{
    ProgrammaticScope alScope(amProgrammatic);
    if (QListWidget* plList = ListOf(this))
        plList->clearSelection();
    else if (QComboBox* plCombo = ComboOf(this))
        plCombo->setCurrentIndex(-1);
}

uint16_t ListBox::GetSelectEntryCount() const
{
    uint16_t alCount = 0;
    for (uint16_t alPos = 0; alPos < GetEntryCount(); ++alPos)
        if (IsEntryPosSelected(alPos))
            ++alCount;
    return alCount;
}

// axIndex goes down at selected entries alone, as && skips its right side for the others. With 1,
// 4 and 6 selected, index 1 drops to 0 at entry 1 and then hits at entry 4.
uint16_t ListBox::GetSelectEntryPos(uint16_t axIndex) const
{
    for (uint16_t alPos = 0; alPos < GetEntryCount(); ++alPos)
        if (IsEntryPosSelected(alPos) && axIndex-- == 0)
            return alPos;
    return LISTBOX_ENTRY_NOTFOUND;
}

String ListBox::GetSelectEntry(uint16_t axIndex) const
{
    uint16_t alPos = GetSelectEntryPos(axIndex);
    return alPos == LISTBOX_ENTRY_NOTFOUND ? String() : GetEntry(alPos);
}

bool ListBox::IsEntryPosSelected(uint16_t axPos) const
{
    if (QListWidget* plList = ListOf(this))
        return axPos < plList->count() && plList->item(axPos)->isSelected();
    // Both sides compare as int, so the -1 of no selection does not match even position 0xFFFF.
    if (QComboBox* plCombo = ComboOf(this))
        return plCombo->currentIndex() == axPos;
    return false;
}

uint16_t ListBox::GetFirstVisibleEntryPos() const
{
    QListWidget* plList = ListOf(this);
    return plList ? uint16_t(plList->verticalScrollBar()->value()) : 0;
}

void ListBox::SetTopEntry(uint16_t axPos)
{
    // The bar keeps the value in its range: with 10 entries of which 4 fit, asking for 8 puts 6 on
    // top.
    if (QListWidget* plList = ListOf(this))
        plList->verticalScrollBar()->setValue(axPos);
}

uint16_t ListBox::GetItemHeight() const
{
    QAbstractItemView* plView = ListOf(this);
    if (!plView)
        if (QComboBox* plCombo = ComboOf(this))
            plView = plCombo->view();
    if (!plView)
        return 0;
    // The first row stands for the rest, which the plain list ensures with uniform item sizes. An
    // empty list has no row to measure, so the font height plus 2 takes its place.
    int alHeight = plView->model()->rowCount() > 0 ? plView->sizeHintForRow(0) : -1;
    if (alHeight <= 0)
        alHeight = plView->fontMetrics().height() + 2;
    return uint16_t(alHeight);
}

void ListBox::Scroll(uint16_t axDirection)
{
    if (QListWidget* plList = ListOf(this))
    {
        QScrollBar* plBar = plList->verticalScrollBar();
        // A direction other than 0 goes towards the first entry; the bar stops at its ends by
        // itself.
        plBar->setValue(plBar->value() + (axDirection == 0 ? 1 : -1));
    }
}

uint16_t ListBox::GetEntryOffset() const
{
    QListWidget* plList = ListOf(this);
    if (!plList)
        return 0;
    // Frame, the style's focus margin and one pixel: widths of 1 and 2 give 4.
    return uint16_t(plList->frameWidth() + plList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, plList) + 1);
}

// The button state is the application's, as of the last event Qt handled, not this list's own; a
// drop-down list answers 0.
uint32_t ListBox::GetFlags() const
{
    return (QApplication::mouseButtons() & Qt::LeftButton) && ListOf(this) ? LISTBOX_FLAG_TRACKING : 0;
}

bool ListBox::HasHorizontalScrollBar() const
{
    QListWidget* plList = ListOf(this);
    // isVisible is also false while the list itself is not shown, even if its entries are too
    // wide.
    return plList && plList->horizontalScrollBar()->isVisible();
}

bool ListBox::IsDropDown() const { return ComboOf(this) != nullptr; }

// Differs from ListBox just in the factory, which asks for extended selection; with WB_DROPDOWN it
// gets the same combo box.
MultiListBox::MultiListBox(Window* pxParent, WinBits axStyle) : ListBox(pxParent, axStyle, &NewMultiListBox) {}
MultiListBox::MultiListBox(Window* pxParent, const ResId& rxId)
    : ListBox(pxParent, rxId, "MultiListBox", &NewMultiListBox)
{
}
MultiListBox::~MultiListBox() = default;
