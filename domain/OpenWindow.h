#pragma once
// One display window of a job: which display kind it shows, for which series
// of the job, where it stands, how big it is and whether it is normal,
// maximised or minimised. A job keeps one list of these per editing mode.

#include "platform/base/Geometry.h"
#include "platform/base/StoredEnums.h"
#include "platform/objdb/objectId.h"

#include <cstdint>

class OpenWindow : public objectId
{
public:
    OpenWindow();
    OpenWindow(int32_t axDisplay, int32_t axSeriePos);
    OpenWindow(const OpenWindow& rxSource);
    ~OpenWindow() override;

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxStructure) const override;
    short GetNrOfMemberVars() const override;
    ClassIDTYPE GetClassID() const override;
    void CopyThisTo(PtObject& rxTarget) const override;
    // The record "Win"; the window state is not part of it.
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;

    int32_t GetDisplay() const { return amDisplay; }
    // Both answer the value they replace.
    int32_t SetDisplay(int32_t axDisplay);
    int32_t GetSeriePos() const { return amSeriePos; }
    int32_t SetSeriePos(int32_t axSeriePos);
    WindowState GetWindowState() const { return amWindowState; }
    void SetWindowState(WindowState axWindowState) { amWindowState = axWindowState; }
    // Width and height, and x and y, are kept in 16 bits each. GetSize is
    // not const: the const one of the base is the object's storage size.
    Size GetSize() { return Size(amWidth, amHeight); }
    void SetSize(const Size& rxSize);
    Point GetPosition() const { return Point(amX, amY); }
    void SetPosition(const Point& rxPosition);

private:
    int32_t amDisplay = 0;
    int32_t amSeriePos = 0;
    int16_t amWidth = 0;
    int16_t amHeight = 0;
    int16_t amX = 0;
    int16_t amY = 0;
    WindowState amWindowState = Normal;
};

// The factory creator of class 107: a default object.
boost::shared_ptr<objectId> CreateOpenWindow();
