/*
 * Keeps a display window's kind, series position, placement and state, and moves all but the state
 * through the one-line text record "Win". Writing and reading use the same value order and the
 * same exchange of two display kinds, so a record read back gives the kind that was written.
 * Copying between objects goes through CopyThisTo, which carries the window state as well.
 */
#include "domain/OpenWindow.h"

#include "platform/util/ASCIIFile.h"

#include <vector>

namespace
{
// Display, series position, width, height, x, y and window state; a member added to the class has
// to be counted here.
constexpr short cgNrOfOwnMembers = 7;
// Display kind, series position, x, y, width and height; a seventh value
// is written but not read.
constexpr std::size_t cgNrOfRecordValues = 6;

// The text record keeps the display kinds 10 and 11 exchanged.
int32_t ExchangeTenAndEleven(int32_t axDisplay)
{
    // The exchange is its own inverse, so write and read can share it: 10 is stored as 11 and read
    // back as 10, while 3 stays 3.
    return axDisplay == 10 ? 11 : axDisplay == 11 ? 10 : axDisplay;
}
} // namespace

OpenWindow::OpenWindow() = default;

OpenWindow::OpenWindow(int32_t axDisplay, int32_t axSeriePos) : amDisplay(axDisplay), amSeriePos(axSeriePos) {}

OpenWindow::OpenWindow(const OpenWindow& rxSource) = default;

OpenWindow::~OpenWindow() = default;

bool OpenWindow::GetStructure(int, MemberVarSTRUCT&) const
{
    return true;
}

short OpenWindow::GetNrOfMemberVars() const
{
    return short(objectId::GetNrOfMemberVars() + cgNrOfOwnMembers);
}

ClassIDTYPE OpenWindow::GetClassID() const
{
    return ClassIDs::OpenWindow;
}

void OpenWindow::CopyThisTo(PtObject& rxTarget) const
{
    objectId::CopyThisTo(rxTarget);
    // The reference cast throws std::bad_cast for a target of another class; the base part has
    // been copied by then.
    OpenWindow& rlTarget = dynamic_cast<OpenWindow&>(rxTarget);
    rlTarget.amDisplay = amDisplay;
    rlTarget.amSeriePos = amSeriePos;
    rlTarget.amWidth = amWidth;
    rlTarget.amHeight = amHeight;
    rlTarget.amX = amX;
    rlTarget.amY = amY;
    rlTarget.amWindowState = amWindowState;
}

int32_t OpenWindow::SetDisplay(int32_t axDisplay)
{
    int32_t alPrevious = amDisplay;
    amDisplay = axDisplay;
    return alPrevious;
}

int32_t OpenWindow::SetSeriePos(int32_t axSeriePos)
{
    int32_t alPrevious = amSeriePos;
    amSeriePos = axSeriePos;
    return alPrevious;
}

void OpenWindow::SetSize(const Size& rxSize)
{
    // Only -32768 to 32767 survives the narrowing to 16 bits.
    amWidth = int16_t(rxSize.Width());
    amHeight = int16_t(rxSize.Height());
}

void OpenWindow::SetPosition(const Point& rxPosition)
{
    amX = int16_t(rxPosition.X());
    amY = int16_t(rxPosition.Y());
}

bool OpenWindow::write(ASCIIFile& rxFile)
{
    rxFile.WriteList("Win", {String(long(ExchangeTenAndEleven(amDisplay))), String(long(amSeriePos)),
                             String(amX), String(amY), String(amWidth), String(amHeight), String(0)});
    return rxFile.IsReady();
}

bool OpenWindow::read(ASCIIFile& rxFile)
{
    std::vector<String> alValues;
    // The count is checked before the first assignment, so a missing or short record leaves the
    // object as it was.
    if (!rxFile.ReadList("Win", alValues) || alValues.size() < cgNrOfRecordValues)
        return false;
    // Going through uint32_t keeps the low 32 bits, so 4294967295 is taken as -1.
    amDisplay = ExchangeTenAndEleven(int32_t(uint32_t(alValues.at(0).ToLong())));
    amSeriePos = int32_t(uint32_t(alValues.at(1).ToLong()));
    amX = int16_t(alValues.at(2).ToLong());
    amY = int16_t(alValues.at(3).ToLong());
    amWidth = int16_t(alValues.at(4).ToLong());
    amHeight = int16_t(alValues.at(5).ToLong());
    return true;
}

boost::shared_ptr<objectId> CreateOpenWindow()
{
    return boost::shared_ptr<OpenWindow>(new OpenWindow);
}
