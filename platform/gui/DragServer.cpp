/*
 * Keeps the data of a drag for both its source and its receiver. The source fills a list of items,
 * either with data or with formats it merely announces; when announced data is read, Produce calls
 * the request handler, whose Copy calls store the data in the item asked for. A receiver reads the
 * MIME data set by IncomingDrag, or the program's own items when none is set. OutgoingMimeData
 * shows those same items to Qt. All this state is static and has no lock, so the calls must come
 * from one thread.
 */
#include "platform/gui/DragServer.h"

#include "platform/gui/DragQt.h"
#include "platform/gui/GuiQt.h"

#include <QFileInfo>
#include <QUrl>

#include <map>
#include <set>

using namespace guiqt;

namespace
{
// Registered numbers start above the built-in FORMAT_ values, so the two kinds cannot collide.
constexpr uint32_t cgFirstRegistered = 100;
const char* const cgPrivatePrefix = "application/x-tintward-";

std::map<std::string, uint32_t>& Registered()
{
    static std::map<std::string, uint32_t> agFormats;
    return agFormats;
}

struct OutgoingItem
{
    // The formats offered, which can be ahead of the data: CopyRequest adds a format here with
    // nothing stored for it yet.
    std::set<uint32_t> amFormats;
    QString amText;
    // Tells an empty text that was handed over from a text not supplied yet.
    bool amHasText = false;
    QString amFile;
    std::map<uint32_t, QByteArray> amData;
};

struct Outgoing
{
    // Holds at least one item at all times, since Clear puts a fresh one back and NewItem only
    // adds. The calls to back() rely on this.
    std::vector<OutgoingItem> amItems{OutgoingItem()};
    Link amRequestHdl;
    // Not 0 only while the request handler runs; TargetItem uses this to choose where data goes.
    uint32_t amRequestFormat = 0;
    uint16_t amRequestItem = 0;
};

Outgoing& Out()
{
    static Outgoing agOut;
    return agOut;
}

// Not owned: the MIME data must outlive the IncomingDrag that set it.
const QMimeData* pgIncoming = nullptr;

bool IsFileFormat(uint32_t axFormat) { return axFormat == FORMAT_FILE || axFormat == FORMAT_FILELIST; }

bool HasData(const OutgoingItem& rxItem, uint32_t axFormat)
{
    if (axFormat == FORMAT_STRING)
        return rxItem.amHasText;
    if (IsFileFormat(axFormat))
        return !rxItem.amFile.isEmpty();
    return rxItem.amData.count(axFormat) != 0;
}

// Asks the source's request handler for data it only announced.
void Produce(uint16_t axItem, uint32_t axFormat)
{
    Outgoing& rlOut = Out();
    // Data already stored is not asked for again, so the handler runs once for a format it
    // supplies, however often that is read.
    if (axItem >= rlOut.amItems.size() || HasData(rlOut.amItems[axItem], axFormat) || !rlOut.amRequestHdl.IsSet())
        return;
    rlOut.amRequestFormat = axFormat;
    rlOut.amRequestItem = axItem;
    // The copy keeps the link intact while it runs, even if the handler sets another one through
    // ChangeRequestHdl.
    Link alHandler = rlOut.amRequestHdl;
    Safely([&] { alHandler.Call(nullptr); });
    rlOut.amRequestFormat = 0;
}

// The program's own drag data, produced when a receiver reads it.
class OutgoingMimeData : public QMimeData
{
public:
    QStringList formats() const override
    {
        QStringList alFormats;
        for (const auto& rlItem : Out().amItems)
            for (uint32_t alFormat : rlItem.amFormats)
            {
                QString alType = MimeTypeOf(alFormat);
                // Both file formats share one MIME type, so it is listed once. A format without a
                // type, such as FORMAT_BITMAP, is left out.
                if (!alType.isEmpty() && !alFormats.contains(alType))
                    alFormats << alType;
            }
        return alFormats;
    }

    bool hasFormat(const QString& rxType) const override { return formats().contains(rxType); }

protected:
    QVariant retrieveData(const QString& rxType, QMetaType) const override
    {
        Outgoing& rlOut = Out();
        QByteArray alBytes;
        // The loop runs over a copy of the format set because the handler's Copy calls insert into
        // the original.
        for (uint16_t alItem = 0; alItem < rlOut.amItems.size(); ++alItem)
            for (uint32_t alFormat : std::set<uint32_t>(rlOut.amItems[alItem].amFormats))
            {
                if (MimeTypeOf(alFormat) != rxType)
                    continue;
                Produce(alItem, alFormat);
                // Taken after Produce, as a handler that adds an item can move the whole vector.
                const OutgoingItem& rlItem = rlOut.amItems[alItem];
                if (alFormat == FORMAT_STRING && rlItem.amHasText)
                    return rlItem.amText;
                if (IsFileFormat(alFormat) && !rlItem.amFile.isEmpty())
                {
                    alBytes += QUrl::fromLocalFile(rlItem.amFile).toEncoded() + "\r\n";
                    break;
                }
                auto alIt = rlItem.amData.find(alFormat);
                if (alIt != rlItem.amData.end())
                    return alIt->second;
            }
        return alBytes.isEmpty() ? QVariant() : QVariant(alBytes);
    }
};

// One item of the data being read: its files, or else the whole data.
struct IncomingItem
{
    QString amFile;
};

// Three local files give three items. Plain text, or links that are not local files, give one item
// with an empty amFile; data without formats gives none.
std::vector<IncomingItem> IncomingItems(const QMimeData* pxData)
{
    std::vector<IncomingItem> alItems;
    if (!pxData)
        return alItems;
    if (pxData->hasUrls())
        for (const QUrl& rlUrl : pxData->urls())
            if (rlUrl.isLocalFile() && !rlUrl.toLocalFile().isEmpty())
                alItems.push_back(IncomingItem{QFileInfo(rlUrl.toLocalFile()).absoluteFilePath()});
    if (alItems.empty() && !pxData->formats().isEmpty())
        alItems.push_back(IncomingItem());
    return alItems;
}

// What a receiver reads: the drop's data, else the program's own.
const QMimeData* ReadSource()
{
    if (pgIncoming)
        return pgIncoming;
    // One shared object is enough, since it holds no data and reads the items anew at each call.
    static OutgoingMimeData agOwn;
    return &agOwn;
}
} // namespace

namespace guiqt
{
// The previous pointer is kept so that drops can nest; the objects must be destroyed in the
// reverse order of their creation.
IncomingDrag::IncomingDrag(const QMimeData* pxData) : pmPrevious(pgIncoming) { pgIncoming = pxData; }

IncomingDrag::~IncomingDrag() { pgIncoming = pmPrevious; }

// An empty result means that the format cannot be carried as MIME data; formats(), CopyData and
// HasFormat all test for it.
QString MimeTypeOf(uint32_t axFormat)
{
    if (axFormat == FORMAT_STRING)
        return "text/plain";
    if (IsFileFormat(axFormat))
        return "text/uri-list";
    String alName = Exchange::GetFormatName(axFormat);
    return alName.IsEmpty() ? QString() : cgPrivatePrefix + ToQ(alName);
}

bool HasOutgoingFormats()
{
    for (const auto& rlItem : Out().amItems)
        if (!rlItem.amFormats.empty())
            return true;
    return false;
}

// The new object passes to the caller. It reads the shared items, so a later Clear also changes
// what it offers.
QMimeData* NewOutgoingMimeData() { return new OutgoingMimeData; }
} // namespace guiqt

uint32_t Exchange::RegisterFormatName(const String& rxName)
{
    auto& rlFormats = Registered();
    std::string alName = rxName.ToStdString();
    auto alIt = rlFormats.find(alName);
    if (alIt != rlFormats.end())
        return alIt->second;
    // Names are not removed, so the size gives a fresh number each time: 100 for the first name,
    // 101 for the second.
    uint32_t alFormat = cgFirstRegistered + uint32_t(rlFormats.size());
    rlFormats[alName] = alFormat;
    return alFormat;
}

String Exchange::GetFormatName(uint32_t axFormat)
{
    for (const auto& [rlName, alFormat] : Registered())
        if (alFormat == axFormat)
            return String(rlName);
    return String();
}

void Exchange::ChangeRequestHdl(const Link& rxLink) { Out().amRequestHdl = rxLink; }
const Link& Exchange::GetRequestHdl() { return Out().amRequestHdl; }

void DragServer::Clear()
{
    Outgoing& rlOut = Out();
    // The request handler and the registered names stay in place.
    rlOut.amItems.assign(1, OutgoingItem());
}

void DragServer::NewItem() { Out().amItems.emplace_back(); }

void DragServer::CopyRequest(uint32_t axFormat) { Out().amItems.back().amFormats.insert(axFormat); }

namespace
{
// Data handed over goes to the item being asked for, else to the last one.
OutgoingItem& TargetItem()
{
    Outgoing& rlOut = Out();
    // While item 2 is being asked for, a CopyFile fills item 2 even if more items follow. The
    // range test covers a handler that has cleared the items meanwhile.
    if (rlOut.amRequestFormat != 0 && rlOut.amRequestItem < rlOut.amItems.size())
        return rlOut.amItems[rlOut.amRequestItem];
    return rlOut.amItems.back();
}
} // namespace

bool DragServer::CopyString(const String& rxText)
{
    OutgoingItem& rlItem = TargetItem();
    rlItem.amFormats.insert(FORMAT_STRING);
    rlItem.amText = ToQ(rxText);
    rlItem.amHasText = true;
    return true;
}

bool DragServer::CopyFile(const String& rxPath)
{
    if (rxPath.IsEmpty())
        return false;
    OutgoingItem& rlItem = TargetItem();
    rlItem.amFormats.insert(FORMAT_FILE);
    // Made absolute at once, so a later change of the working folder does not affect it.
    rlItem.amFile = QFileInfo(ToQ(rxPath)).absoluteFilePath();
    return true;
}

bool DragServer::CopyData(const std::vector<uint8_t>& rxData, uint32_t axFormat)
{
    // Text and files have their own calls, and a number without a registered name has no MIME type
    // to travel under.
    if (MimeTypeOf(axFormat).isEmpty() || axFormat == FORMAT_STRING || IsFileFormat(axFormat))
        return false;
    OutgoingItem& rlItem = TargetItem();
    rlItem.amFormats.insert(axFormat);
    rlItem.amData[axFormat] = QByteArray(reinterpret_cast<const char*>(rxData.data()), qsizetype(rxData.size()));
    return true;
}

uint32_t DragServer::GetRequestFormat() { return Out().amRequestFormat; }
uint16_t DragServer::GetRequestItem() { return Out().amRequestItem; }

uint16_t DragServer::GetItemCount()
{
    if (!pgIncoming)
    {
        uint16_t alCount = 0;
        for (const auto& rlItem : Out().amItems)
            if (!rlItem.amFormats.empty())
                ++alCount;
        return alCount;
    }
    return uint16_t(IncomingItems(pgIncoming).size());
}

bool DragServer::HasFormat(uint16_t axItem, uint32_t axFormat)
{
    // For the program's own drag an announced format is enough; the handler is not called just to
    // answer this. Either file format stands for the other.
    if (!pgIncoming)
    {
        const auto& rlItems = Out().amItems;
        return axItem < rlItems.size()
               && (rlItems[axItem].amFormats.count(axFormat)
                   || (IsFileFormat(axFormat)
                       && (rlItems[axItem].amFormats.count(FORMAT_FILE) || rlItems[axItem].amFormats.count(FORMAT_FILELIST))));
    }
    std::vector<IncomingItem> alItems = IncomingItems(pgIncoming);
    if (axItem >= alItems.size())
        return false;
    if (IsFileFormat(axFormat))
        return !alItems[axItem].amFile.isEmpty();
    // Text and private data belong to the first item.
    QString alType = MimeTypeOf(axFormat);
    return axItem == 0 && !alType.isEmpty() && pgIncoming->hasFormat(alType);
}

String DragServer::PasteString(uint16_t axItem)
{
    if (!HasFormat(axItem, FORMAT_STRING))
        return String();
    return FromQ(ReadSource()->text());
}

String DragServer::PasteFile(uint16_t axItem)
{
    if (!pgIncoming)
    {
        // The handler runs first and the items are looked at afterwards, since it may change them.
        // An item without a file gives an empty string.
        Produce(axItem, FORMAT_FILE);
        const auto& rlItems = Out().amItems;
        return axItem < rlItems.size() ? FromQ(rlItems[axItem].amFile) : String();
    }
    std::vector<IncomingItem> alItems = IncomingItems(pgIncoming);
    return axItem < alItems.size() ? FromQ(alItems[axItem].amFile) : String();
}

std::vector<uint8_t> DragServer::PasteData(uint16_t axItem, uint32_t axFormat)
{
    if (!HasFormat(axItem, axFormat) || IsFileFormat(axFormat))
        return {};
    if (!pgIncoming && axFormat != FORMAT_STRING)
    {
        // The program's own data: this item's, not the first item's of the format.
        Produce(axItem, axFormat);
        // Looked up after Produce for the same reason as in PasteFile. If the handler supplied
        // nothing, the result is empty.
        const auto& rlData = Out().amItems[axItem].amData;
        auto alIt = rlData.find(axFormat);
        return alIt == rlData.end() ? std::vector<uint8_t>()
                                    : std::vector<uint8_t>(alIt->second.begin(), alIt->second.end());
    }
    QByteArray alBytes = axFormat == FORMAT_STRING ? ReadSource()->text().toUtf8()
                                                   : ReadSource()->data(MimeTypeOf(axFormat));
    return std::vector<uint8_t>(alBytes.begin(), alBytes.end());
}
