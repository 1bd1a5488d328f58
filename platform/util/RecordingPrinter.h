#pragma once
// A printer that prints nothing and keeps every call as a text line
// ("WriteString 700 Illuminant", "WriteLn 1"), for tests.

#include "platform/util/MyPrinter.h"

#include <string>
#include <vector>

class RecordingPrinter : public MyPrinter
{
public:
    // The printable area ends at axMaxPos; WriteLn moves down axLineHeight.
    explicit RecordingPrinter(Point axMaxPos = Point(1900, 2700), int axColorCount = 2, long axLineHeight = 50);

    void SetHeaderType(THHeaderFooterTYPE axType) override;
    void SetFooterType(THHeaderFooterTYPE axType) override;
    void DefHeadLine(bool axOn) override;
    void DefFootNote(bool axOn) override;
    bool Start(bool axNewJob) override;
    void NewPage() override;
    bool End() override;
    Point curPos() override;
    Point maxCurPos() override;
    int GetColorCount() override;
    void Titel() override;
    void SubTitel() override;
    void Normal() override;
    void WriteString(const String& rxText, long axColumn) override;
    void WriteLn(int axLines = 1) override;

    const std::vector<std::string>& GetLines() const { return amLines; }
    // The lines that start with rxCall ("WriteString"), in order.
    std::vector<std::string> GetLines(const std::string& rxCall) const;
    void Clear() { amLines.clear(); }

private:
    void Record(const std::string& rxLine) { amLines.push_back(rxLine); }

    std::vector<std::string> amLines;
    Point amMaxPos;
    int amColorCount;
    long amLineHeight;
    Point amPos;
};
