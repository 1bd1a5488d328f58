#pragma once
// Inside platform/gui: drag data as Qt MIME data.

#include <QMimeData>

#include <cstdint>

namespace guiqt
{
// While a drop event is handled, the receiver's DragServer calls read this.
class IncomingDrag
{
public:
    explicit IncomingDrag(const QMimeData* pxData);
    ~IncomingDrag();
    IncomingDrag(const IncomingDrag&) = delete;
    IncomingDrag& operator=(const IncomingDrag&) = delete;

private:
    const QMimeData* pmPrevious;
};

QString MimeTypeOf(uint32_t axFormat);
bool HasOutgoingFormats();
// MIME data that asks the source for its data when a receiver reads it.
QMimeData* NewOutgoingMimeData();
} // namespace guiqt
