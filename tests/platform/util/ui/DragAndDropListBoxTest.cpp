/*
 * Feeds a drag-and-drop list box with synthetic drop and mouse events and checks which gap a
 * position falls into, where the marker line is painted, how the edges scroll and which link
 * decides over a drag. RecordedList stores the line draw calls, and the tests tell erased from
 * painted markers by pen colour. The record keeps growing until a test clears it. A typical test
 * calls Fill first, because that sets amHeight, then installs Answer links, enables the drop
 * target and queries. Drag data sits in the static DragServer, so the fixture empties it after
 * each test.
 */
#include "../../gui/GuiTest.h"

#include "platform/gui/BasicDragAndDropListBox.h"
#include "platform/gui/DragQt.h"
#include "platform/gui/WindowImpl.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/ui/GenericBalloonTextListBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace
{
using DragList = BasicDragAndDropListBox<GenericBalloonTextListBox<ListBox>>;

// The job editor's list, keeping what it draws.
class RecordedList : public DragList
{
public:
    using DragList::DragList;
    void Render(const DrawCall& rxCall) override
    {
        // Only lines are recorded, since both the marker and its erasure are lines. Each call
        // still goes on to the base class, so the list really draws.
        if (rxCall.amKind == DRAW_LINE)
            amLines.push_back(rxCall);
        DragList::Render(rxCall);
    }
    void Select() override
    {
        ++amSelects;
        DragList::Select();
    }
    // The y of every line drawn in that colour.
    std::vector<long> LinesIn(const Color& rxColor) const
    {
        // The ys come in drawing order and are taken from the start point alone, which is enough
        // because the lines are horizontal.
        std::vector<long> alYs;
        for (const DrawCall& rlCall : amLines)
            if (rlCall.amState.amPen.GetColor() == rxColor)
                alYs.push_back(rlCall.amLogical.at(0).Y());
        return alYs;
    }
    std::vector<long> Markers() const { return LinesIn(Color(0, 0, 0)); }
    // The list erases a marker by drawing over it in the background colour. This tells the two
    // apart only while the background is not black.
    std::vector<long> Erased() const { return LinesIn(GetBackgroundBrush().GetColor()); }

    std::vector<DrawCall> amLines;
    int amSelects = 0;
};

// A link that answers a fixed value and counts its calls.
struct Answer
{
    long amValue = 1;
    int amCalls = 0;
    // Not owned, and good only for comparing addresses: the event may be gone once the call has
    // returned.
    const DropEvent* pmLastEvent = nullptr;
    Link Make()
    {
        // The link holds this object's address, so the Answer has to live as long as the list may
        // call it. The cast fits links that are handed a DropEvent, not the drag links, which get
        // a String.
        return Link([this](void* pxData) {
            ++amCalls;
            pmLastEvent = static_cast<const DropEvent*>(pxData);
            return amValue;
        });
    }
};

// The job editor's list box (style 5) in a window, with entries of equal height.
class DragListTest : public GuiTest
{
protected:
    DragListTest() : amWork(nullptr)
    {
        amWork.SetOutputSizePixel(Size(400, 400));
        amWork.Show();
        amList.SetPosSizePixel(Point(10, 10), Size(200, 150));
        amList.Show();
        Process();
    }
    ~DragListTest() override
    {
        // This body runs before the members are destroyed, so the static drag data and request
        // handler are reset while the list still exists, and the next test starts without them.
        DragServer::Clear();
        Exchange::ChangeRequestHdl(Link());
    }
    void Fill(int axCount)
    {
        for (int i = 0; i < axCount; ++i)
            amList.InsertEntry(String("Series " + std::to_string(i)));
        Process();
        amHeight = amList.GetItemHeight();
        // A failed assertion in a helper leaves only the helper. The test would go on with the bad
        // height.
        ASSERT_GT(amHeight, 0);
    }
    bool QueryAt(long axY, bool axLeave = false)
    {
        // The event goes straight to the list, bypassing Qt. Only y matters to the tests, so x
        // stays fixed inside the list.
        DropEvent alEvent(Point(30, axY), DROP_COPY, axLeave);
        return amList.QueryDrop(alEvent);
    }
    bool StartOwnDrag()
    {
        uint16_t alOptions = 0;
        Region alRegion;
        MouseEvent alPress(Point(20, 5)), alMove(Point(20, 30));
        const bool alStarted = amList.StartDragAction(&alPress, &alMove, alOptions, alRegion);
        // The option is expected even when the list declines the drag, because the test without a
        // drag link comes through here as well.
        EXPECT_EQ(alOptions, DRAG_MOVEABLE);
        return alStarted;
    }

    // The window is declared before the list that takes its address, so it is built first and
    // destroyed last.
    WorkWindow amWork;
    RecordedList amList{&amWork, 5};
    long amHeight = 0;
};
} // namespace

TEST_F(DragListTest, TheJobEditorsStyleGetsTheHorizontalScrollBarBit)
{
    // Style 5 is binary 101. The list adds the bit of value 2, which gives 111, or 7.
    EXPECT_EQ(amList.GetStyle(), WinBits(7));
}

TEST_F(DragListTest, PositionsFallIntoTheGapOfTheNearerEntryEdge)
{
    EXPECT_EQ(amList.GetDropEntryPos(Point(5, 40)), 0) << "an empty list gives the first visible position";
    Fill(3);
    const long h = amHeight;
    // Entries h pixels high (16: y 0..8 gives 0, 9..24 gives 1), below the last entry 3.
    const struct
    {
        long amY;
        uint16_t amGap;
    } alCases[] = {{0, 0}, {h / 2, 0}, {h / 2 + 1, 1}, {h, 1}, {h + h / 2, 1}, {h + h / 2 + 1, 2},
                   {2 * h + h / 2 + 1, 3}, {3 * h + 40, 3}};
    for (const auto& rlCase : alCases)
        EXPECT_EQ(amList.GetDropEntryPos(Point(5, rlCase.amY)), rlCase.amGap) << "y " << rlCase.amY << ", entries of " << h;
}

TEST_F(DragListTest, GapsCountFromTheFirstVisibleEntry)
{
    Fill(40);
    amList.SetTopEntry(5);
    Process();
    ASSERT_EQ(amList.GetFirstVisibleEntryPos(), 5);
    EXPECT_EQ(amList.GetDropEntryPos(Point(5, 0)), 5);
    // With entries of 16 pixels this is y 25, the lower half of the second visible entry. That
    // entry is number 6, so the gap after it is 7.
    EXPECT_EQ(amList.GetDropEntryPos(Point(5, amHeight + amHeight / 2 + 1)), 7);
}

TEST_F(DragListTest, TheMarkerLiesAtTheSummedHeightsAfterEveryGapIsErased)
{
    Fill(3);
    Answer alQuery;
    amList.amQueryDropLink = alQuery.Make();
    amList.EnableDropTarget(true);
    EXPECT_TRUE(amList.IsDropEnabled());

    // With entries of 16 pixels this is y 26, in the lower half of entry 1. The gap is therefore 2
    // and the marker lies at 2 * 16 = 32.
    EXPECT_TRUE(QueryAt(amHeight + amHeight / 2 + 2));
    EXPECT_EQ(alQuery.amCalls, 1);
    const long h = amHeight;
    EXPECT_EQ(amList.Erased(), (std::vector<long>{0, h, 2 * h, 3 * h})) << "gaps 0 to the entry count";
    EXPECT_EQ(amList.Markers(), std::vector<long>{2 * h});
    // The last recorded line is the marker because erasing comes first. In the other order the
    // erasing would wipe out the new marker.
    const DrawCall& rlMarker = amList.amLines.back();
    EXPECT_EQ(rlMarker.amLogical.at(0).X(), 1);
    EXPECT_EQ(rlMarker.amLogical.at(1).X(), amList.GetSizePixel().Width() - 3) << "no scroll bar with three entries";
    EXPECT_EQ(rlMarker.amLogical.at(1).Y(), 2 * h);

    amList.amLines.clear();
    EXPECT_TRUE(QueryAt(3 * h + 30));
    EXPECT_EQ(amList.Markers(), std::vector<long>{3 * h}) << "below the last entry: under it";
}

TEST_F(DragListTest, AnEmptyListMarksTheTop)
{
    Answer alQuery;
    amList.amQueryDropLink = alQuery.Make();
    amList.EnableDropTarget(true);
    EXPECT_TRUE(QueryAt(60));
    EXPECT_EQ(amList.Erased(), std::vector<long>{0});
    EXPECT_EQ(amList.Markers(), std::vector<long>{0});
}

TEST_F(DragListTest, RefusedDragsAreStillMarkedUnlessNothingMayDrop)
{
    Fill(3);
    Answer alQuery;
    // 0x100 is not zero as a long, but its low byte is, so the answer counts as a refusal.
    alQuery.amValue = 0x100;  // only the low byte counts
    amList.EnableDropTarget(true);

    EXPECT_FALSE(QueryAt(5)) << "no query link: nothing is accepted";
    EXPECT_TRUE(amList.Markers().empty());
    EXPECT_FALSE(amList.Erased().empty()) << "the old marker is erased all the same";

    amList.amQueryDropLink = alQuery.Make();
    amList.amLines.clear();
    EXPECT_FALSE(QueryAt(5));
    EXPECT_EQ(amList.Markers().size(), 1u) << "painted, then refused";

    amList.amLines.clear();
    EXPECT_FALSE(QueryAt(5, true));
    EXPECT_TRUE(amList.Markers().empty()) << "leaving the window leaves the marker erased";

    amList.EnableDropTarget(false);
    amList.amLines.clear();
    EXPECT_FALSE(QueryAt(5));
    EXPECT_TRUE(amList.amLines.empty()) << "no drop target: nothing painted";
    EXPECT_TRUE(amList.IsDropEnabled()) << "the window stays open to drops";
    Answer alDrop;
    amList.amDropLink = alDrop.Make();
    // Drop does not look at the drop target switch, which affects the query alone. Here only the
    // presence of the link and its answer decide.
    EXPECT_TRUE(amList.Drop(DropEvent(Point(5, 5))));
    amList.amDropLink = Link();
    EXPECT_FALSE(amList.Drop(DropEvent(Point(5, 5)))) << "no drop link";
}

TEST_F(DragListTest, TheEdgesScrollOneStepPerMove)
{
    Fill(40);
    Answer alQuery;
    amList.amQueryDropLink = alQuery.Make();
    amList.EnableDropTarget(true);
    const long alBottom = amList.GetOutputSizePixel().Height();
    ASSERT_EQ(amList.GetFirstVisibleEntryPos(), 0);

    // Each query in the zone scrolls by one entry, even when the position has not changed: three
    // calls at this y lead from 0 to 3.
    QueryAt(alBottom - 5);
    EXPECT_EQ(amList.GetFirstVisibleEntryPos(), 1);
    QueryAt(alBottom - 5);
    QueryAt(alBottom - 5);
    EXPECT_EQ(amList.GetFirstVisibleEntryPos(), 3);
    QueryAt(alBottom - 8);
    EXPECT_EQ(amList.GetFirstVisibleEntryPos(), 3) << "the zone starts below height - 8";

    // With 3 as the first visible entry, this y falls into gap 4 and nothing moves. At y 2 the gap
    // equals the first visible position, and that is what scrolls back.
    QueryAt(amHeight);
    EXPECT_EQ(amList.GetFirstVisibleEntryPos(), 3) << "the lower half of the first entry does not scroll";
    QueryAt(2);
    EXPECT_EQ(amList.GetFirstVisibleEntryPos(), 2) << "the upper half scrolls towards the start";
    amList.amLines.clear();
    QueryAt(2);
    EXPECT_EQ(amList.Markers(), std::vector<long>{0}) << "marked after the scroll";
}

TEST_F(DragListTest, ErasingStopsAtTheOutputsLowerEdge)
{
    Fill(200);
    Answer alQuery;
    amList.amQueryDropLink = alQuery.Make();
    amList.EnableDropTarget(true);
    QueryAt(20);
    // Counts the multiples of the entry height that lie inside the output, rounding up. An output
    // of 150 with entries of 16 gives 165 / 16 = 10 lines, at 0 to 144.
    const long alVisible = (amList.GetOutputSizePixel().Height() + amHeight - 1) / amHeight;
    EXPECT_EQ(long(amList.Erased().size()), alVisible);
}

TEST_F(DragListTest, ATallListShortensTheLineByAScrollBar)
{
    Fill(40);
    Answer alQuery;
    amList.amQueryDropLink = alQuery.Make();
    amList.EnableDropTarget(true);
    QueryAt(20);
    // A separate bar, made only to learn the width that a vertical scroll bar takes from the line.
    ScrollBar alBar(&amWork, WB_VERT);
    const long alEnd = amList.GetSizePixel().Width() - 3 - alBar.GetSizePixel().Width();
    ASSERT_GT(alBar.GetSizePixel().Width(), 0);
    // Erasing lines are checked along with the marker. If they were shorter, a piece of the old
    // marker would remain.
    for (const DrawCall& rlLine : amList.amLines)
        EXPECT_EQ(rlLine.amLogical.at(1).X(), alEnd);
}

TEST_F(DragListTest, AnOwnDragWithoutInternalLinkIsPaintedAndRefused)
{
    Fill(3);
    String alDragged("Series 1");
    amList.amDragTextLink = Link([&](void* pxText) {
        *static_cast<String*>(pxText) = alDragged;
        return 1L;
    });
    Answer alQuery, alDrop;
    amList.amQueryDropLink = alQuery.Make();
    amList.amDropLink = alDrop.Make();
    amList.EnableDropTarget(true);
    ASSERT_TRUE(StartOwnDrag());

    // During an own drag the list paints the marker from plain mouse moves, without a drop query.
    amList.MouseMove(MouseEvent(Point(30, amHeight + amHeight / 2 + 2)));
    EXPECT_EQ(amList.Markers(), std::vector<long>{2 * amHeight}) << "the marker follows the mouse";
    EXPECT_FALSE(QueryAt(5));
    EXPECT_FALSE(amList.Drop(DropEvent(Point(30, 5))));
    EXPECT_EQ(alQuery.amCalls, 0) << "the owner is not asked about its own drag";
    EXPECT_EQ(alDrop.amCalls, 0);

    Answer alMove;
    amList.amInternalDropLink = alMove.Make();
    EXPECT_TRUE(QueryAt(5));
    // A named event, because its address is compared after the call.
    const DropEvent alEvent(Point(30, 7));
    EXPECT_TRUE(amList.Drop(alEvent));
    // One call after a query and a drop: the query only looks whether the internal link is set,
    // and the drop calls it.
    EXPECT_EQ(alMove.amCalls, 1);
    EXPECT_EQ(alMove.pmLastEvent, &alEvent);

    amList.EndDragAction(DROP_MOVE);
    EXPECT_EQ(amList.amSelects, 1);
    EXPECT_TRUE(amList.Drop(DropEvent(Point(30, 5)))) << "after the drag, drops are from elsewhere";
    EXPECT_EQ(alDrop.amCalls, 1);
    EXPECT_EQ(alMove.amCalls, 1);
}

TEST_F(DragListTest, TheDraggedTextIsMadeOnlyWhenAsked)
{
    Fill(2);
    int alAsked = 0;
    long alAnswer = 1;
    // The answer is captured by reference, so changing alAnswer later alters what the same link
    // returns in the second drag.
    amList.amDragTextLink = Link([&](void* pxText) {
        ++alAsked;
        *static_cast<String*>(pxText) = String("Series 0\t50.0");
        return alAnswer;
    });
    ASSERT_TRUE(StartOwnDrag());
    EXPECT_EQ(alAsked, 0) << "formats are only announced at the start";
    EXPECT_TRUE(DragServer::HasFormat(0, FORMAT_STRING));
    EXPECT_FALSE(DragServer::HasFormat(0, FORMAT_FILE)) << "no file link, no file";
    EXPECT_EQ(DragServer::PasteString(0), String("Series 0\t50.0"));
    EXPECT_EQ(alAsked, 1);
    amList.EndDragAction(DROP_COPY);

    alAnswer = 0;
    ASSERT_TRUE(StartOwnDrag());
    EXPECT_TRUE(DragServer::PasteString(0).IsEmpty()) << "an answer other than 1 supplies nothing";
    amList.EndDragAction(DROP_NONE);
    EXPECT_EQ(DragServer::GetItemCount(), 0) << "the announcements go with the drag";
}

TEST_F(DragListTest, NoDragLinkNoDrag)
{
    Fill(2);
    EXPECT_FALSE(StartOwnDrag());
    EXPECT_EQ(DragServer::GetItemCount(), 0);
    Answer alQuery;
    amList.amQueryDropLink = alQuery.Make();
    amList.EnableDropTarget(true);
    // A drag that failed to start leaves no own-drag state behind, so the query goes to the
    // ordinary link.
    QueryAt(5);
    EXPECT_EQ(alQuery.amCalls, 1) << "not an own drag";
}

TEST_F(DragListTest, TheDraggedFileIsDeletedWhenTheDragEnds)
{
    Fill(2);
    const std::filesystem::path alFolder =
        std::filesystem::temp_directory_path() / ("tw-dndlist-" + std::to_string(::getpid()));
    std::filesystem::create_directories(alFolder);
    const std::string alPath = (alFolder / "Series 0.twsx").string();
    amList.amDragFileLink = Link([&](void* pxPath) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed on.
        std::ofstream(alPath) << "x";
        *static_cast<String*>(pxPath) = String(alPath);
        return 1L;
    });
    for (bool alDeletedBefore : {false, true})
    {
        SCOPED_TRACE(alDeletedBefore ? "file already gone" : "file still there");
        amList.amSelects = 0;
        ASSERT_TRUE(StartOwnDrag());
        EXPECT_TRUE(DragServer::HasFormat(0, FORMAT_FILE));
        EXPECT_TRUE(DragServer::HasFormat(0, FORMAT_FILELIST));
        // Pasting is what calls the link and so creates the file. Without it there would be
        // nothing to delete at the end of the drag.
        EXPECT_EQ(DragServer::PasteFile(0), String(alPath));
        ASSERT_TRUE(std::filesystem::exists(alPath));
        if (alDeletedBefore)
            std::filesystem::remove(alPath);
        amList.EndDragAction(DROP_NONE);
        EXPECT_FALSE(std::filesystem::exists(alPath));
        EXPECT_EQ(amList.amSelects, 1) << "a drag without a drop still selects";
    }
    std::filesystem::remove_all(alFolder);
}

TEST_F(DragListTest, AFileDroppedFromTheFileManagerReachesTheDropLink)
{
    Fill(3);
    Answer alQuery, alDrop;
    amList.amQueryDropLink = alQuery.Make();
    uint16_t alGap = 0xFFFF;
    String alFile;
    amList.amDropLink = Link([&](void* pxEvent) {
        // The gap is worked out inside the link, while the event is valid. Its position is already
        // relative to the list, although Qt was given one relative to the frame.
        alGap = amList.GetDropEntryPos(static_cast<DropEvent*>(pxEvent)->GetPosPixel());
        alFile = DragServer::PasteFile(0);
        return 1L;
    });
    amList.EnableDropTarget(true);

    QMimeData alData;
    alData.setUrls({QUrl::fromLocalFile("/tmp/ABC.TWSX")});
    QWindow* plTop = guiqt::FrameOf(&amWork)->windowHandle();
    // The events go to the top-level window, so the point is mapped from the list to the frame. At
    // h + 2 it lies in the upper half of entry 1, which gives gap 1.
    const QPoint alAt = guiqt::OutputOf(&amList)->mapTo(guiqt::FrameOf(&amWork), QPoint(30, int(amHeight + 2)));
    QDragEnterEvent alEnter(alAt, Qt::CopyAction, &alData, Qt::LeftButton, Qt::NoModifier);
    // The enter event has to come first: Qt delivers the drop to the widget that the enter has
    // found.
    QCoreApplication::sendEvent(plTop, &alEnter);
    QDropEvent alDropEvent(alAt, Qt::CopyAction, &alData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plTop, &alDropEvent);
    EXPECT_GE(alQuery.amCalls, 1);
    EXPECT_TRUE(alDropEvent.isAccepted());
    EXPECT_EQ(alGap, 1);
    EXPECT_EQ(alFile, String("/tmp/ABC.TWSX"));
}
