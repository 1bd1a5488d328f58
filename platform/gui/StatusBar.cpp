/*
 * Keeps the items in an ordered vector and shows them as child labels of a plain frame widget.
 * Changes to the items or to their visibility end in Layout, which throws away the labels of the
 * last run and builds new ones from the vector, so the vector alone holds the state. GetItemRect
 * works out places from the same vector and needs no labels, so it answers while the items are
 * hidden too. Methods given an unknown id change nothing or answer an empty value.
 */
#include "platform/gui/StatusBar.h"

#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace
{
// The application object must exist before the frame is made, as Qt allows no widget without one.
WindowImpl* NewStatusBarImpl(Window* pxParent)
{
    guiqt::EnsureQtApplication();
    auto* plBar = new QFrame;
    plBar->setFrameShape(QFrame::NoFrame);
    plBar->setAutoFillBackground(true);
    return guiqt::NewImpl(pxParent, WindowKind::Child, plBar);
}

// Marks the labels made by Layout, so that it deletes those and leaves other children of the bar
// alone.
const char* const cgItemProperty = "twStatusItem";
} // namespace

StatusBar::StatusBar(Window* pxParent, WinBits axStyle) : Window(pxParent, axStyle, NewStatusBarImpl(pxParent)) {}

StatusBar::~StatusBar() = default;

// The labels take the bar's height when they are built, so a new size needs new labels.
void StatusBar::Resize() { Layout(); }

StatusBar::Item* StatusBar::Find(uint16_t axId)
{
    for (auto& rlItem : amItems)
        if (rlItem.amId == axId)
            return &rlItem;
    return nullptr;
}

void StatusBar::InsertItem(uint16_t axId, long axWidth, uint16_t axAlign, long axOffset, uint16_t axPos)
{
    // An id that is already there keeps its item unchanged; the new values are dropped.
    if (Find(axId))
        return;
    // A position at or past the end appends. With three items, 1 inserts before the second, while
    // 7 and STATUSBAR_APPEND both give 3, the end.
    std::size_t alPos = axPos >= amItems.size() ? amItems.size() : axPos;
    amItems.insert(amItems.begin() + long(alPos), Item{axId, axWidth, axAlign, axOffset, String()});
    Layout();
}

void StatusBar::RemoveItem(uint16_t axId)
{
    for (auto alIt = amItems.begin(); alIt != amItems.end(); ++alIt)
        if (alIt->amId == axId)
        {
            amItems.erase(alIt);
            Layout();
            return;
        }
}

void StatusBar::Clear()
{
    amItems.clear();
    Layout();
}

uint16_t StatusBar::GetItemCount() const { return uint16_t(amItems.size()); }

// A position past the end answers 0, the same as an item whose id is 0.
uint16_t StatusBar::GetItemId(uint16_t axPos) const { return axPos < amItems.size() ? amItems[axPos].amId : 0; }

uint16_t StatusBar::GetItemPos(uint16_t axId) const
{
    for (std::size_t alPos = 0; alPos < amItems.size(); ++alPos)
        if (amItems[alPos].amId == axId)
            return uint16_t(alPos);
    return STATUSBAR_ITEM_NOTFOUND;
}

// Adds up offsets and widths until the id is met. With offsets 2 and 5 and widths 50 and 30, the
// first item starts at 2 and the second at 2 + 50 + 5 = 57.
Rectangle StatusBar::GetItemRect(uint16_t axId) const
{
    long alX = 0;
    const long alHeight = GetOutputSizePixel().Height();
    for (const auto& rlItem : amItems)
    {
        alX += rlItem.amOffset;
        if (rlItem.amId == axId)
            return Rectangle(Point(alX, 0), Size(rlItem.amWidth, alHeight));
        alX += rlItem.amWidth;
    }
    return Rectangle();
}

void StatusBar::SetItemText(uint16_t axId, const String& rxText)
{
    if (Item* plItem = Find(axId))
    {
        plItem->amText = rxText;
        Layout();
    }
}

String StatusBar::GetItemText(uint16_t axId) const
{
    for (const auto& rlItem : amItems)
        if (rlItem.amId == axId)
            return rlItem.amText;
    return String();
}

void StatusBar::ShowItems()
{
    amItemsVisible = true;
    Layout();
}

void StatusBar::HideItems()
{
    amItemsVisible = false;
    Layout();
}

void StatusBar::SetAlign(uint16_t axAlign)
{
    amAlign = axAlign;
    Layout();
}

// One label per item, rebuilt on every change: the bar holds a handful.
void StatusBar::Layout()
{
    QWidget* plBar = guiqt::OutputOf(this);
    if (!plBar)
        return;
    // A copy of the list, because each delete takes the child out of the bar's own list during the
    // loop.
    const QObjectList alChildren = plBar->children();
    for (QObject* plChild : alChildren)
        if (plChild->property(cgItemProperty).toBool())
            delete plChild;
    if (!amItemsVisible)
        return;
    const int alHeight = plBar->height();
    for (const auto& rlItem : amItems)
    {
        Rectangle alRect = GetItemRect(rlItem.amId);
        auto* plLabel = new QLabel(plBar);
        plLabel->setProperty(cgItemProperty, true);
        plLabel->setFrameShape(QFrame::Panel);
        plLabel->setFrameShadow(QFrame::Sunken);
        // A text wider than its item is cut at its end on screen and shows whole as the tooltip.
        const QString alText = guiqt::ToQ(rlItem.amText);
        // The room inside the frame, less 4 pixels: a width of 100 with a frame of 1 and no margin
        // leaves 94. The frame's shape is set before this, as frameWidth depends on it; a very
        // narrow item would go below zero, hence the max below.
        const int alRoom = int(rlItem.amWidth) - 2 * plLabel->frameWidth() - 2 * plLabel->margin() - 4;
        const QString alShown = plLabel->fontMetrics().elidedText(alText, Qt::ElideRight, std::max(alRoom, 0));
        plLabel->setText(alShown);
        if (alShown != alText)
            plLabel->setToolTip(alText);
        Qt::Alignment alAlign = rlItem.amAlign == SIB_CENTER ? Qt::AlignHCenter
                                : rlItem.amAlign == SIB_RIGHT ? Qt::AlignRight
                                                              : Qt::AlignLeft;
        plLabel->setAlignment(alAlign | Qt::AlignVCenter);
        plLabel->setGeometry(int(alRect.Left()), 0, int(rlItem.amWidth), alHeight);
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        plLabel->show();
    }
}
