#pragma once
// A series: one colour target of a job, measured again and again. Its own
// measured value is the standard, its tolerance judges the samples, which
// it keeps in measuring order (index 0 the oldest). Around them it keeps a
// filter window, the current sample, one display scale per display kind and
// its place on the scanning table.
//
// Indexes are compared unsigned, so a negative one counts as beyond the end.
// Results: 0 success, -1000 an index outside the list, -1 none or beyond the
// window.

#include "domain/SampleMitToleranz.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class FlagSet;
class MeasuringCondition;
class MyPrinter;
class Window;

class Serie : public SampleMitToleranz
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Serie;
    static constexpr int SerieType = 18;
    // The number of display ids, one scale each.
    static constexpr int TotAnzId = 47;
    static constexpr short AutomaticDensityFilter = 5;
    using SampleList = std::vector<boost::shared_ptr<Sample>>;

    // An empty standard.
    Serie();
    // The standard is a copy of the measured value, with a default tolerance.
    explicit Serie(const TPtMesswert& rxStandard);
    // Without the samples the window is 0 to 0.
    Serie(const Serie& rxOther, bool axWithSamples = true);
    // Appends copies of the source's samples to this series' own.
    Serie& operator=(const Serie& rxOther);
    ~Serie() override;

    ClassIDTYPE GetClassID() const override { return ClassID; }
    int GetType() const override { return SerieType; }
    void CopyThisTo(PtObject& rxTarget) const override;
    // Restores the series' own values and the copy's current sample, and
    // keeps its sample objects.
    void RestoreTransactionCopy(const objectId& rxCopy) override;
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;
    // Copies of the samples, never the series' own.
    bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes) override;
    bool HasChildren(FlagSet& rxTypes) override;

    // Name, date and time, L*a*b* under the condition, and the tolerance.
    virtual void PrintDetails(MyPrinter& rxPrinter, const MeasuringCondition& rxCondition);
    // Run the series editor; an accepted edit is stored.
    virtual void Edit(Window* pxParent, bool& rxResult);
    virtual void EditNew(Window* pxParent, bool& rxResult, bool axNew);

    SampleList& GetSamples() { return aSampleSet; }
    const SampleList& GetSamples() const { return aSampleSet; }
    int GetNrOfSamples() const { return int(aSampleSet.size()); }

    int GetMinFilterPos() const { return MinFilterPos; }
    int GetFirstFilterPos() const { return MinFilterPos; }
    int GetMaxFilterPos() const { return MaxFilterPos; }
    // Each keeps the current sample inside the new border.
    int SetMinFilterPos(int axMin);
    int SetMaxFilterPos(int axMax);
    int GetNrOfFilteredSamples() const;
    bool HasFilteredSamples() const { return GetNrOfFilteredSamples() > 0; }

    int GetCurSamplePos() const { return CurSamplePos; }
    // Clamps to the last sample; -1 when there are none.
    int SetCurSamplePos(int axPos);
    int SetCurSamplePosToLast();
    int GotoFirstFiltered() { return SetCurSamplePos(MinFilterPos); }
    int GotoLastFiltered() { return SetCurSamplePos(MaxFilterPos); }
    // A position inside the window; -1 beyond it.
    int SetCurFilteredPos(int axPos);
    int GetCurFilteredPos() const;

    int GetCurSample(boost::shared_ptr<Sample>& rxSample) const;
    // Also makes the sample the current one.
    int GetSample(boost::shared_ptr<Sample>& rxSample, int axPos);
    int GetFilteredSample(boost::shared_ptr<Sample>& rxSample, int axPos);

    // Display ids 0 to 46; -1000 for any other.
    float GetScale(int axDisplay) const;
    int SetScale(int axDisplay, float axScale);

    short GetDensityFilter() const { return DensityFilter; }
    void SetDensityFilter(short axFilter) { DensityFilter = axFilter; }
    unsigned short GetXPosition() const { return XPosition; }
    unsigned short GetYPosition() const { return YPosition; }
    void SetXPosition(unsigned short axPos) { XPosition = axPos; }
    void SetYPosition(unsigned short axPos) { YPosition = axPos; }

    // A stored series stores the sample and its link at once; when that
    // fails the series stays as it was and the exception passes on.
    int AddSample(boost::shared_ptr<Sample> axSample);
    // Window and current sample stay as they are; the caller moves them.
    int DeleteSample(int axPos);
    int DeleteAllSamples();

    bool IsInDatabase() const;
    // False for a density tolerance on a standard without spectrum.
    bool IsReferenceUsable() const;

    // The current sample inside the tighter, or the looser, of the tolerance
    // and the tolerance scaled by the open job's check factor.
    bool IsWithinInnerLimit() const;
    bool IsWithinOuterLimit() const;
    bool IsCurrentSampleInCheckArea() const;
    bool IsCurrentSampleInTolerance() const;

private:
    friend class SerieSQL;
    friend class SerieStorage;

    void FillScales(float axZoom);
    void RunEditor(Window* pxParent, const String& rxTitle, bool& rxResult);
    // All but the standard and the tolerance, as the assignment copies it.
    void AssignSeriesPart(const Serie& rxOther);
    // Window, scales, density filter and table position.
    void CopySeriesValuesTo(Serie& rxTarget) const;
    // Whether a position counted from the window's start lies inside it.
    bool IsInWindow(int axPos) const;
    // The current sample judged with every limit multiplied by axFactor.
    bool IsCurrentSampleInside(float axFactor) const;

    SampleList aSampleSet;
    int MinFilterPos = 0;
    int MaxFilterPos = 0;
    float Scales[TotAnzId] = {};
    short DensityFilter = AutomaticDensityFilter;
    unsigned short XPosition = 0;
    unsigned short YPosition = 0;
    int CurSamplePos = -1;
};

boost::shared_ptr<objectId> CreateSerie();
