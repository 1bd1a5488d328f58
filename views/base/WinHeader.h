#pragma once
// The header of a printed display window: customer, job, measuring
// condition, series, tolerance, sample count, current sample and status,
// each with its caption, then the titled picture frame of the window below.

#include "platform/base/String.h"
#include "platform/gui/Fraction.h"
#include "platform/util/TextSegment.h"
#include "views/base/Wout.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

class Auftrag;
class AuftragId;
class CXFTolerance;
class MyPrinter;
class OutputDevice;
class Serie;

// The tolerance as the header writes it ("CIELAB / limit dE* = 1.00"),
// with " / <check factor> = 1.20" for a factor above 1.0. The plus-minus
// sign is "+/-" for a Chinese user interface.
String MakeToleranceText(const CXFTolerance& rxTolerance, float axCheckFactor, bool axChinese);

// Whether the user interface speaks Chinese; false until the language is set.
bool IsChineseLanguage();
void SetChineseLanguage(bool axChinese);

class WinHeader : public Wout
{
public:
    // The device must be the program's printer (an OutputDevice and a MyPrinter).
    WinHeader(OutputDevice* pxDevice, const boost::shared_ptr<AuftragId>& rxJobId,
              const boost::shared_ptr<Auftrag>& rxJob, const boost::shared_ptr<Serie>& rxSerie);
    ~WinHeader() override;

    void SetTitle(const String& rxTitle) { amTitle = rxTitle; }
    void SetAspectRatio(const Fraction& rxAspect) { amAspect = rxAspect; }
    // Prints the header blocks and the frame for that display kind.
    void Show(uint32_t axDisplayKind);
    // Inside the frame, in pixels; valid after Show.
    const Rectangle& GetContentRect() const { return amContentRect; }
    // Inside the frame, in the header's units (tenths of a millimetre).
    const Rectangle& GetPictureRect() const { return amPictureRect; }
    MyPrinter* GetPrinter() const;

private:
    struct Block
    {
        String amValue;
        bool amValid = false;
    };

    void ShowSimple(const Block& rxBlock, const char* pxSegment);
    void ShowTolerance();
    void ShowSampleCount();
    void ShowCurrentSample();
    void ShowSubstrate(uint32_t axDisplayKind);

    TextSegment amCaptions;
    Block amCustomer;
    Block amJob;
    Block amSerie;
    Block amReference;
    Block amTolerance;
    TextSegment amToleranceTexts;
    Block amSampleCount;
    TextSegment amSampleCountTexts;
    Block amCurrentSample;
    TextSegment amCurrentSampleTexts;
    String amSampleName;
    String amSampleDate;
    String amSampleTime;
    Block amCondition;
    Block amStatus;
    TextSegment amStatusTexts;
    Fraction amAspect = Fraction(4, 3);
    String amTitle;
    Rectangle amPictureRect;
    Rectangle amContentRect;
};
