/*
 * Sends Qt drag events to a real window and checks what reaches its QueryDrop and Drop, then
 * checks the outgoing side of DragServer and the format names kept by Exchange. In the window
 * tests the fixture wraps a QMimeData in enter and drop events, and the window copies what
 * DragServer offers during Drop into its own fields, where the test reads it afterwards. The
 * source tests use no window: they fill DragServer directly and read it back, either through a
 * QMimeData or through its Paste calls. DragServer and the request handler are shared by the whole
 * process, so tests that fill them clear them again.
 */
#include "GuiTest.h"

#include "platform/gui/DragQt.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/WindowImpl.h"
#include "platform/gui/WorkWindow.h"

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
// What a window saw of a drop, read through the DragServer as the Parts do.
struct SeenItem
{
    bool amFile;
    bool amText;
    bool amCxf;
    std::string amPath;
};

// Records every question and drop it gets. The tests steer it through amAccept and read the other
// fields once the events have been sent.
class DropWindow : public WorkWindow
{
public:
    DropWindow() : WorkWindow(nullptr) {}
    // Counts leave notices as well as real questions, so amQueries goes up for both and
    // amLastLeave tells which kind came last.
    bool QueryDrop(DropEvent& rxEvent) override
    {
        ++amQueries;
        amLastLeave = rxEvent.IsLeaveWindow();
        return amAccept;
    }
    // Copies everything into fields while the drop is being handled, because the tests look at it
    // only after the event has been delivered.
    bool Drop(const DropEvent& rxEvent) override
    {
        amDropPos = rxEvent.GetPosPixel();
        // Registering a known name returns its existing number, so this matches the number a test
        // used to build its data.
        uint32_t alCxf = Exchange::RegisterFormatName(String("CXF"));
        for (uint16_t alItem = 0; alItem < DragServer::GetItemCount(); ++alItem)
            amSeen.push_back(SeenItem{DragServer::HasFormat(alItem, FORMAT_FILE), DragServer::HasFormat(alItem, FORMAT_STRING),
                                      DragServer::HasFormat(alItem, alCxf), DragServer::PasteFile(alItem).ToStdString()});
        // Text and private bytes are read from item 0 only; the loop above notes for each item
        // which formats it has.
        amText = DragServer::PasteString(0).ToStdString();
        std::vector<uint8_t> alData = DragServer::PasteData(0, alCxf);
        amCxfData.assign(alData.begin(), alData.end());
        return true;
    }
    bool amAccept = true;
    int amQueries = 0;
    bool amLastLeave = false;
    Point amDropPos;
    std::vector<SeenItem> amSeen;
    std::string amText;
    std::string amCxfData;
};

class Drops : public GuiTest
{
protected:
    // The window has to be shown before any test runs: TopWindow takes the frame's windowHandle,
    // which Qt leaves null until the native window exists.
    Drops()
    {
        amWindow.SetOutputSizePixel(Size(300, 200));
        amWindow.EnableDrop();
        amWindow.Show();
        Process();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        amFolder = std::filesystem::temp_directory_path() / ("tw-drop-" + std::to_string(::getpid()));
        std::filesystem::create_directories(amFolder);
    }
    ~Drops() override { std::filesystem::remove_all(amFolder); }

    // Makes a small real file and returns its full path. The stream is a temporary, so the file is
    // written and closed before the path is returned.
    std::string File(const std::string& rxName)
    {
        std::string alPath = (amFolder / rxName).string();
        std::ofstream(alPath) << "x";
        return alPath;
    }
    // Qt's window sends the drag events to the widget under the point, as a
    // real drag does; the point is in the window's output pixels.
    QWindow* TopWindow() { return guiqt::FrameOf(&amWindow)->windowHandle(); }
    // Adds the output area's offset within the frame. If the output began 20 pixels below the
    // frame's top, (40, 30) would be sent as (40, 50).
    QPoint InTop(const QPoint& rxPos) { return guiqt::OutputOf(&amWindow)->mapTo(guiqt::FrameOf(&amWindow), rxPos); }
    void Enter(QMimeData& rxData, const QPoint& rxPos)
    {
        QDragEnterEvent alEnter(InTop(rxPos), Qt::CopyAction, &rxData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(TopWindow(), &alEnter);
    }
    // Drags the data over the window and drops it at the point.
    bool DropAt(QMimeData& rxData, const QPoint& rxPos)
    {
        // Qt hands a drop to the widget that the preceding enter event chose, so a drop sent
        // without an enter would find no target.
        Enter(rxData, rxPos);
        QDropEvent alDrop(InTop(rxPos), Qt::CopyAction, &rxData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(TopWindow(), &alDrop);
        return alDrop.isAccepted();
    }

    DropWindow amWindow;
    std::filesystem::path amFolder;
};
} // namespace

TEST_F(Drops, DroppedFilesArriveAsAFileListInTheirOrder)
{
    std::string alFirst = File("one.twjx");
    std::string alSecond = File("two.twsx");
    QMimeData alData;
    // Of the three addresses the middle one is not local and gets no item, so the second file is
    // found at index 1, not 2.
    alData.setUrls({QUrl::fromLocalFile(QString::fromStdString(alFirst)), QUrl("https://example.org/remote.twjx"),
                    QUrl::fromLocalFile(QString::fromStdString(alSecond))});
    EXPECT_TRUE(DropAt(alData, QPoint(40, 30)));
    ASSERT_EQ(amWindow.amSeen.size(), 2u) << "only local files are items";
    EXPECT_TRUE(amWindow.amSeen[0].amFile);
    EXPECT_EQ(amWindow.amSeen[0].amPath, alFirst);
    EXPECT_EQ(amWindow.amSeen[1].amPath, alSecond);
    EXPECT_FALSE(amWindow.amSeen[1].amCxf);
    // InTop moved the point into the frame's coordinates; the window must report it in its own
    // output pixels again.
    EXPECT_EQ(amWindow.amDropPos, Point(40, 30));
}

TEST_F(Drops, TextAndThePrivateColourFormatBelongToTheFirstItem)
{
    QMimeData alData;
    alData.setText("Lab 50 10 10");
    // The private format travels under the MIME type that guiqt derives from its registered
    // number. Together with the text it forms one item, which has no file and therefore an empty
    // path.
    alData.setData(guiqt::MimeTypeOf(Exchange::RegisterFormatName(String("CXF"))), QByteArray("cxf-bytes"));
    EXPECT_TRUE(DropAt(alData, QPoint(5, 5)));
    ASSERT_EQ(amWindow.amSeen.size(), 1u);
    EXPECT_TRUE(amWindow.amSeen[0].amText);
    EXPECT_TRUE(amWindow.amSeen[0].amCxf);
    EXPECT_FALSE(amWindow.amSeen[0].amFile);
    EXPECT_TRUE(amWindow.amSeen[0].amPath.empty());
    EXPECT_EQ(amWindow.amText, "Lab 50 10 10");
    EXPECT_EQ(amWindow.amCxfData, "cxf-bytes");
}

TEST_F(Drops, ARefusedOrDisabledDropNeverReachesDrop)
{
    QMimeData alData;
    alData.setText("x");
    amWindow.amAccept = false;
    EXPECT_FALSE(DropAt(alData, QPoint(5, 5)));
    // Only a lower bound is checked, since the window may be asked on the enter and again on the
    // drop.
    EXPECT_GE(amWindow.amQueries, 1);
    EXPECT_TRUE(amWindow.amSeen.empty());

    amWindow.amAccept = true;
    amWindow.EnableDrop(false);
    // Starting again from zero shows that a window with drops disabled is not even asked, whereas
    // the refusing window above was.
    amWindow.amQueries = 0;
    EXPECT_FALSE(DropAt(alData, QPoint(5, 5)));
    EXPECT_EQ(amWindow.amQueries, 0);
    EXPECT_TRUE(amWindow.amSeen.empty());
}

TEST_F(Drops, LeavingTheWindowAsksQueryDropWithTheLeaveMark)
{
    QMimeData alData;
    alData.setText("x");
    Enter(alData, QPoint(5, 5));
    EXPECT_EQ(amWindow.amQueries, 1);
    EXPECT_FALSE(amWindow.amLastLeave);
    // A leave event carries no position, so it goes to the top window without InTop. It raises the
    // count from 1 to 2 and does not lead to a Drop.
    QDragLeaveEvent alLeave;
    QCoreApplication::sendEvent(TopWindow(), &alLeave);
    EXPECT_EQ(amWindow.amQueries, 2);
    EXPECT_TRUE(amWindow.amLastLeave);
    EXPECT_TRUE(amWindow.amSeen.empty());
}

TEST(DragSource, AnnouncedDataIsAskedForOnlyWhenAReceiverReadsIt)
{
    guiqt::EnsureQtApplication();
    int alRequests = 0;
    uint32_t alAsked = 0;
    DragServer::Clear();
    DragServer::CopyRequest(FORMAT_STRING);
    DragServer::CopyRequest(FORMAT_FILE);
    // The handler captures local variables by reference, so it has to be taken out again before
    // this test returns. It supplies text only; a request for files returns without data.
    Exchange::ChangeRequestHdl(Link([&](void*) {
        ++alRequests;
        alAsked = DragServer::GetRequestFormat();
        if (alAsked == FORMAT_STRING)
            DragServer::CopyString(String("series 1"));
        return 0L;
    }));
    std::unique_ptr<QMimeData> alData(guiqt::NewOutgoingMimeData());
    EXPECT_TRUE(alData->hasText());
    EXPECT_TRUE(alData->hasUrls());
    EXPECT_EQ(alRequests, 0) << "announcing produces nothing";
    EXPECT_EQ(alData->text(), QString("series 1"));
    EXPECT_EQ(alRequests, 1);
    // This has to be checked before urls() is read below, as that read may ask for FORMAT_FILE and
    // overwrite alAsked.
    EXPECT_EQ(alAsked, FORMAT_STRING);
    EXPECT_EQ(alData->text(), QString("series 1"));
    EXPECT_EQ(alRequests, 1) << "data handed over is kept";
    EXPECT_TRUE(alData->urls().isEmpty()) << "the handler gave no file";
    Exchange::ChangeRequestHdl(Link());
    DragServer::Clear();
    EXPECT_FALSE(guiqt::HasOutgoingFormats());
}

TEST(DragSource, RegisteredNamesKeepTheirNumbers)
{
    uint32_t alCxf = Exchange::RegisterFormatName(String("CXF"));
    uint32_t alFile = Exchange::RegisterFormatName(String("FileName"));
    EXPECT_GE(alCxf, 100u);
    EXPECT_NE(alCxf, alFile);
    EXPECT_EQ(Exchange::RegisterFormatName(String("CXF")), alCxf);
    EXPECT_EQ(Exchange::GetFormatName(alFile), String("FileName"));
    // A predefined format has no registered name, so the lookup gives an empty string.
    EXPECT_TRUE(Exchange::GetFormatName(FORMAT_STRING).IsEmpty());
    EXPECT_FALSE(DragServer::CopyData({1, 2}, FORMAT_FILE)) << "files are no bytes";
}

TEST(DragSource, EachOwnItemReadsItsOwnData)
{
    const uint32_t alCxf = Exchange::RegisterFormatName(String("CXF"));
    DragServer::Clear();
    // After Clear the first data goes into item 0 without a NewItem call; NewItem then opens item
    // 1, which makes two items.
    DragServer::CopyData({'a'}, alCxf);
    DragServer::NewItem();
    DragServer::CopyData({'b', 'b'}, alCxf);
    ASSERT_EQ(DragServer::GetItemCount(), 2);
    EXPECT_EQ(DragServer::PasteData(0, alCxf), (std::vector<uint8_t>{'a'}));
    EXPECT_EQ(DragServer::PasteData(1, alCxf), (std::vector<uint8_t>{'b', 'b'}));
    // An index past the last item gives empty data instead of failing.
    EXPECT_TRUE(DragServer::PasteData(2, alCxf).empty());
    DragServer::Clear();
}
