/*
 * Turns each printer call into a text line and keeps a simulated print position. Start and NewPage
 * reset that position, WriteString and WriteLn move it, and curPos gives it back. The queries are
 * recorded too, so the log shows them in order among the output calls.
 */
#include "platform/util/RecordingPrinter.h"

namespace
{
std::string Flag(bool axOn)
{
    return axOn ? "1" : "0";
}
} // namespace

RecordingPrinter::RecordingPrinter(Point axMaxPos, int axColorCount, long axLineHeight)
    : amMaxPos(axMaxPos), amColorCount(axColorCount), amLineHeight(axLineHeight)
{
}

void RecordingPrinter::SetHeaderType(THHeaderFooterTYPE axType)
{
    Record("SetHeaderType " + std::to_string(int(axType)));
}

void RecordingPrinter::SetFooterType(THHeaderFooterTYPE axType)
{
    Record("SetFooterType " + std::to_string(int(axType)));
}

void RecordingPrinter::DefHeadLine(bool axOn)
{
    Record("DefHeadLine " + Flag(axOn));
}

void RecordingPrinter::DefFootNote(bool axOn)
{
    Record("DefFootNote " + Flag(axOn));
}

bool RecordingPrinter::Start(bool axNewJob)
{
    Record("Start " + Flag(axNewJob));
    amPos = Point();
    return true;
}

void RecordingPrinter::NewPage()
{
    Record("NewPage");
    amPos = Point();
}

bool RecordingPrinter::End()
{
    Record("End");
    return true;
}

Point RecordingPrinter::curPos()
{
    Record("curPos");
    return amPos;
}

Point RecordingPrinter::maxCurPos()
{
    Record("maxCurPos");
    return amMaxPos;
}

int RecordingPrinter::GetColorCount()
{
    Record("GetColorCount");
    return amColorCount;
}

void RecordingPrinter::Titel()
{
    Record("Titel");
}

void RecordingPrinter::SubTitel()
{
    Record("SubTitel");
}

void RecordingPrinter::Normal()
{
    Record("Normal");
}

void RecordingPrinter::WriteString(const String& rxText, long axColumn)
{
    Record("WriteString " + std::to_string(axColumn) + " " + rxText.ToStdString());
    // X becomes the column where the text begins, as its width is not modelled. Y stays, so
    // several columns can share a line.
    amPos.X() = axColumn;
}

void RecordingPrinter::WriteLn(int axLines)
{
    Record("WriteLn " + std::to_string(axLines));
    // With a line height of 50, WriteLn(2) at Y 100 leads to X 0, Y 200. Passing amMaxPos starts
    // no new page; that is up to the caller.
    amPos = Point(0, amPos.Y() + axLines * amLineHeight);
}

std::vector<std::string> RecordingPrinter::GetLines(const std::string& rxCall) const
{
    std::vector<std::string> alLines;
    // The character after the match must be a blank or the end of the line, so "Write" finds
    // neither "WriteString 0 a" nor "WriteLn 1".
    for (const std::string& rlLine : amLines)
        if (rlLine.compare(0, rxCall.size(), rxCall) == 0 &&
            (rlLine.size() == rxCall.size() || rlLine[rxCall.size()] == ' '))
            alLines.push_back(rlLine);
    return alLines;
}
