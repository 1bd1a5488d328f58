/*
 * Writes text on an output device from a running position. Write measures the text and picks a
 * start for its mode, then either draws it in one piece through DrawCurrent or hands it to
 * WriteWordByWord. Both move amX past what they drew, so the next Write continues on the same
 * line. The text, the wrap start and the wrap width pass between these methods in members, and
 * margins, indent and tabs affect only the calls that follow their setting.
 */
#include "views/base/Wout.h"

#include "platform/gui/International.h"
#include "platform/gui/OutputDevice.h"

#include <algorithm>

namespace
{
const String cgBlank(" ");
const String cgTabTemplate("XXXXXXXX");

// The smallest k >= 0 with axFrom + k * axStep >= axTarget; axStep > 0.
long StepsToReach(long axFrom, long axTarget, long axStep)
{
    // Adding axStep - 1 makes the integer division round up: from 80 to 200 in steps of 80 gives
    // (120 + 79) / 80 = 2.
    return axFrom >= axTarget ? 0 : (axTarget - axFrom + axStep - 1) / axStep;
}
} // namespace

Wout::Wout(OutputDevice* pxDevice) : Wout(pxDevice, 1.0)
{
}

Wout::Wout(OutputDevice* pxDevice, double axFactor) : pmDevice(pxDevice), amFactor(axFactor)
{
    amRightMargin = pmDevice->GetOutputSize().Width();
    amWrapStart = amLeftMargin;
    amWrapWidth = amRightMargin - amLeftMargin;
    // Measured once, in the font the device has at construction; a later font change leaves the
    // default tab width as it is.
    amDefaultTabWidth = Width(cgTabTemplate);
}

Wout::~Wout() = default;

void Wout::SetPos(const Point& rxPos)
{
    amX = rxPos.X();
    amY = rxPos.Y();
}

void Wout::SetTabs(int axCount, const int* pxWidths)
{
    // A count below 1 or a null pointer returns to the default tab width. The widths are copied,
    // so the caller's array may go afterwards.
    amTabWidths.clear();
    if (axCount >= 1 && pxWidths != nullptr)
        amTabWidths.assign(pxWidths, pxWidths + axCount);
}

long Wout::Width(const String& rxText) const
{
    return pmDevice->GetTextSize(rxText).Width();
}

long Wout::LineHeight(const String& rxText) const
{
    return pmDevice->GetTextSize(rxText).Height();
}

long Wout::Advance(long axLineHeight) const
{
    // The spacing factor enters here for each line step except NewLine with a factor of its own.
    return Fraction(amFactor).MulTrunc(axLineHeight);
}

void Wout::NewLine()
{
    amY += Advance(LineHeight(cgBlank));
    amX = amLeftMargin;
}

void Wout::NewLine(const Fraction& rxFactor)
{
    // The given factor replaces amFactor for this one step; the two are not multiplied.
    amY += rxFactor.MulTrunc(LineHeight(cgBlank));
    amX = amLeftMargin;
}

long Wout::GetNextLineY() const
{
    // Takes the device's text height, not the measured height of a blank, and leaves the position
    // unchanged.
    return amY + Advance(pmDevice->GetTextHeight());
}

long Wout::TabPosition(unsigned axTab) const
{
    if (axTab < 1)
        return amLeftMargin;
    if (amTabWidths.empty())
        return amLeftMargin + long(axTab) * amDefaultTabWidth;
    long alPos = amLeftMargin;
    // Beyond the listed widths the last one repeats: with the left margin at 10 and widths 50 and
    // 30, tab 4 lies at 10 + 50 + 30 + 2 * 30 = 150.
    std::size_t alListed = std::min<std::size_t>(axTab, amTabWidths.size());
    for (std::size_t i = 0; i < alListed; ++i)
        alPos += amTabWidths[i];
    return alPos + long(axTab - alListed) * amTabWidths.back();
}

long Wout::NextTabStop(long axPos) const
{
    // A width of zero or less would never reach axPos: the stop then stays
    // where the widths have led.
    if (amTabWidths.empty())
    {
        // With default tabs the left margin is not itself a stop: from margin 0 and width 80,
        // position 0 gives 80 and position 170 gives 240.
        long alStop = amLeftMargin + amDefaultTabWidth;
        if (amDefaultTabWidth <= 0)
            return alStop;
        return alStop + StepsToReach(alStop, axPos, amDefaultTabWidth) * amDefaultTabWidth;
    }
    long alStop = amLeftMargin;
    // With listed widths the left margin does count as a stop, unlike above.
    if (alStop >= axPos)
        return alStop;
    for (int alWidth : amTabWidths)
    {
        alStop += alWidth;
        if (alStop >= axPos)
            return alStop;
    }
    long alLast = amTabWidths.back();
    if (alLast <= 0)
        return alStop;
    // Past the list the last width repeats: margin 0 and widths 50 and 30 reach 80, so position
    // 100 gives 80 + 1 * 30 = 110.
    return alStop + StepsToReach(alStop, axPos, alLast) * alLast;
}

void Wout::DrawAt(const String& rxText)
{
    if (!rxText.IsEmpty())
        pmDevice->DrawText(Point(amX, amY), rxText);
}

void Wout::DrawCurrent()
{
    DrawAt(amText);
    amX += Width(amText);
    // Tells Write that the text is done, so that it is not written a second time word by word.
    amWritten = true;
}

void Wout::LineBreak()
{
    // amWritten stays false here, so Write goes on to place the text word by word from the left
    // margin, without its alignment.
    amY += Advance(LineHeight(cgBlank));
    amX = amLeftMargin;
    amWrapStart = amLeftMargin;
}

void Wout::Write(const String& rxText, unsigned axMode, unsigned axTab)
{
    amText = rxText;
    amWritten = false;
    long alWidth = Width(amText);
    // Modes 4 to 9: placed in one piece, or broken to the next line when
    // they do not fit while wrapping is on.
    auto Place = [&](long axX, bool axOverflow) {
        // With wrapping off, a text that does not fit is still drawn at its computed place, even
        // across the margin.
        if (amWrap && axOverflow)
            LineBreak();
        else
        {
            amX = axX;
            DrawCurrent();
        }
    };
    switch (axMode)
    {
    case 0:
    case 1:
    case 2:
        if (axMode == 1)
            amX = amIndent;
        else if (axMode == 2)
            amX = amLeftMargin;
        // The indent is an x position of its own, not a distance from the left margin; the usable
        // width is therefore counted from it.
        amWrapStart = amIndent;
        amWrapWidth = amRightMargin - amIndent;
        break;
    case 3:
        amWrapStart = amLeftMargin;
        amWrapWidth = amRightMargin - amLeftMargin;
        break;
    case 4:
    {
        // A start at or left of the current x counts as not fitting: with the right margin at 500
        // and a width of 120, the text goes in one piece only while amX is below 380.
        long alX = amRightMargin - alWidth;
        Place(alX, alX <= amX);
        break;
    }
    case 5:
    {
        // Centred between the margins, not in the space left on the line.
        long alX = amLeftMargin + (amRightMargin - amLeftMargin - alWidth) / 2;
        Place(alX, alX <= amX);
        break;
    }
    case 6:
    {
        // A position already on a stop stays there. A tab given by number is taken even when it
        // lies left of amX.
        long alStop = axTab != 0 ? TabPosition(axTab) : NextTabStop(amX);
        Place(alStop, alStop + alWidth > amRightMargin);
        break;
    }
    case 7:
    {
        // Searching from half a width further right keeps the text from starting left of amX: at x
        // 100, width 40 and stops every 80, the search from 120 finds 160 and the text starts at
        // 140.
        long alStop = axTab != 0 ? TabPosition(axTab) : NextTabStop(amX + alWidth / 2);
        long alX = alStop - alWidth / 2;
        Place(alX, alX + alWidth > amRightMargin);
        break;
    }
    case 8:
    {
        long alStop = axTab != 0 ? TabPosition(axTab) : NextTabStop(amX + alWidth);
        Place(alStop - alWidth, alStop > amRightMargin);
        break;
    }
    case 9:
    {
        // The part before the separator ends at the stop and the separator begins there. A text
        // without a separator counts as all integer part and ends at the stop.
        uint16_t alSeparator = amText.Search(International::GetNumDecimalSep());
        amChar = alSeparator == String::NOTFOUND ? amText : amText.Copy(0, alSeparator);
        long alIntWidth = Width(amChar);
        long alStop = axTab != 0 ? TabPosition(axTab) : NextTabStop(amX + alIntWidth);
        long alX = alStop - alIntWidth;
        Place(alX, alX + alWidth > amRightMargin);
        break;
    }
    default:
        amWrapStart = amLeftMargin;
        break;
    }
    // What remains is modes 0 to 3, unknown modes and texts that were sent to a new line.
    if (amWritten)
        return;
    if (amWrap)
        WriteWordByWord();
    else
        DrawCurrent();
}

void Wout::WriteWordByWord()
{
    const uint16_t alLength = amText.Len();
    const long alBlankWidth = Width(cgBlank);
    uint16_t alPos = 0;
    // Each pass takes one word and the blanks behind it. Leading blanks give an empty first word,
    // and an empty text makes one pass without drawing.
    do
    {
        uint16_t alEnd = alPos;
        while (alEnd < alLength && amText[alEnd] != u' ')
            ++alEnd;
        amWord = amText.Copy(alPos, uint16_t(alEnd - alPos));
        long alWordWidth = Width(amWord);
        long alAdvance = Advance(LineHeight(amWord));
        if (alWordWidth > amWrapWidth)
        {
            // Too long for any line: split between characters.
            for (uint16_t i = 0; i < amWord.Len(); ++i)
            {
                amChar = String();
                amChar.Append(amWord[i]);
                long alCharWidth = Width(amChar);
                // Splitting starts at the current x, not on a fresh line. A character wider than
                // the line is still drawn after the break, so the loop moves on.
                if (amX + alCharWidth > amRightMargin)
                {
                    amX = amWrapStart;
                    amY += alAdvance;
                }
                DrawAt(amChar);
                amX += alCharWidth;
            }
        }
        else
        {
            // A word that ends exactly on the right margin still fits.
            if (amX + alWordWidth > amRightMargin)
            {
                amX = amWrapStart;
                amY += alAdvance;
            }
            DrawAt(amWord);
            amX += alWordWidth;
        }
        // Blanks that do not fit are dropped, so no line begins with them.
        for (; alEnd < alLength && amText[alEnd] == u' '; ++alEnd)
        {
            if (amX + alBlankWidth <= amRightMargin)
            {
                DrawAt(cgBlank);
                amX += alBlankWidth;
            }
        }
        amWord = String();
        alPos = alEnd;
    } while (alPos < alLength);
}

// The overloads from here on only convert their value to a String, so numbers and characters
// follow the same modes and wrapping as texts.
void Wout::Write(const char* pxText, unsigned axMode, unsigned axTab)
{
    Write(String(pxText), axMode, axTab);
}

void Wout::Write(char axChar, unsigned axMode, unsigned axTab)
{
    Write(String(axChar), axMode, axTab);
}

void Wout::Write(int axValue, unsigned axMode, unsigned axTab)
{
    Write(String(axValue), axMode, axTab);
}

void Wout::Write(unsigned int axValue, unsigned axMode, unsigned axTab)
{
    Write(String(axValue), axMode, axTab);
}

void Wout::Write(short axValue, unsigned axMode, unsigned axTab)
{
    Write(String(axValue), axMode, axTab);
}

void Wout::Write(unsigned short axValue, unsigned axMode, unsigned axTab)
{
    Write(String(axValue), axMode, axTab);
}

void Wout::Write(long axValue, unsigned axMode, unsigned axTab)
{
    Write(String(axValue), axMode, axTab);
}

void Wout::Write(unsigned long axValue, unsigned axMode, unsigned axTab)
{
    Write(String(axValue), axMode, axTab);
}
