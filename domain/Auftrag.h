#pragma once
// The body of a job: its measuring condition, its series in order, the
// current series and display of each editing mode, the paper white, the job
// settings with their filter, and the display-window records of both modes.
//
// Index results: 0 success, -1000 an index outside the list. Indexes are
// compared unsigned, so a negative one counts as beyond the end.
#include "domain/Einstellung.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "platform/colour/DensityStandard.h"
#include "platform/colour/Illuminant.h"
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

class MeasuringCondition;
class Window;

class Auftrag : public objectId
{
public:
    using SerieList = std::vector<boost::shared_ptr<Serie>>;
    using WindowList = std::vector<boost::shared_ptr<OpenWindow>>;
    static constexpr int InvalidIndex = -1000;

    Auftrag();
    // A new job: settings and condition copied, the first preferred display
    // that the settings list made current in both modes.
    Auftrag(const Einstellung& rxEinstellung, const MeasuringCondition& rxCondition);
    // A fresh copy; without samples each copied series is emptied.
    Auftrag(const Auftrag& rxOther, bool axWithSamples);
    Auftrag(const Auftrag& rxOther) : Auftrag(rxOther, true) {}
    Auftrag& operator=(const Auftrag& rxOther);
    ~Auftrag() override;

    static constexpr ClassIDTYPE ClassID = ClassIDs::Auftrag;

    ClassIDTYPE GetClassID() const override { return ClassIDs::Auftrag; }
    bool IsReadOnly() const override { return false; }
    void CopyThisTo(PtObject& rxTarget) const override;
    // The body record, written after the identity's.
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;
    // Deletes the body with all it holds, then empties it; a failed
    // deletion leaves it as it was.
    PtErrorCode DeleteAll();

    MeasuringCondition MakeMeasuringCondition() const;
    void GetMeasuringCondition(MeasuringCondition& rxCondition) const;
    void SetMeasuringCondition(const MeasuringCondition& rxCondition);

    SerieList& GetSeries() { return aSerieSet; }
    const SerieList& GetSeries() const { return aSerieSet; }
    void SetSeries(const SerieList& rxSeries) { aSerieSet = rxSeries; }
    int GetNrOfSeries() const { return int(aSerieSet.size()); }
    bool HasSeries() const { return !aSerieSet.empty(); }
    int GetCurrentSeriePos() const;
    int SetCurrentSeriePos(int axPos);
    // Also makes the series the current one.
    int GetSerie(boost::shared_ptr<Serie>& rxSerie, int axPos);
    boost::shared_ptr<Serie> GetCurrentSerie() const;
    int GetCurrentSerieChecked(boost::shared_ptr<Serie>& rxSerie) const;
    int SelectSerie(const boost::shared_ptr<Serie>& rxSerie);
    bool IsSerieShowable(const boost::shared_ptr<Serie>& rxSerie) const;
    void SetCurSamplePosInAllSeries(int axPos);
    void SelectLastSerie();

    int AddSerie(const boost::shared_ptr<Serie>& rxSerie);
    int AddNewSerie();
    int RemoveCurrentSerie();
    // Answers the index at which the series now stands.
    int MoveSerie(int axFrom, int axTo);

    EditingMode GetEditingMode() const { return amEditingMode; }
    void SetEditingMode(EditingMode axMode) { amEditingMode = axMode; }
    void SetCurrentDisplay(short axDisplay);
    // Tidies both window lists and makes sure the settings list the current
    // display; runs once per object.
    void CheckDisplays(short axDisplay);
    short GetCurrentDisplay();
    short GetValidCurrentDisplay();
    int GetCurrentDisplayIndex();
    void SetCurrentDisplayByIndex(int axIndex);

    WindowList& GetOpenWindows(bool axSerieMode);
    int GetNrOfJobModeWindows() const { return int(amJobModeWindows.size()); }
    int GetNrOfSerieModeWindows() const { return int(amSerieModeWindows.size()); }
    int GetJobModeWindow(boost::shared_ptr<OpenWindow>& rxWindow, int axPos) const;
    int GetSerieModeWindow(boost::shared_ptr<OpenWindow>& rxWindow, int axPos) const;
    int AddJobModeWindow(const boost::shared_ptr<OpenWindow>& rxWindow);
    int AddJobModeWindow(int axDisplay, int axSeriePos);
    int AddSerieModeWindow(const boost::shared_ptr<OpenWindow>& rxWindow);
    int AddSerieModeWindow(int axDisplay, int axSeriePos);
    int RemoveJobModeWindow(int axPos);
    int RemoveSerieModeWindow(int axPos);
    void RemoveOpenWindow(const boost::shared_ptr<OpenWindow>& rxWindow);
    void ClearJobModeWindows() { amJobModeWindows.clear(); }
    void ClearSerieModeWindows() { amSerieModeWindows.clear(); }

    Einstellung& GetEinstellung() { return aEinstellung; }
    const Einstellung& GetEinstellung() const { return aEinstellung; }
    Serie& GetPaperWhite() { return amPaperWhite; }
    const Serie& GetPaperWhite() const { return amPaperWhite; }
    void ApplyFilter();
    // Takes the series' samples in place of the paper white's own and
    // enters its spectrum as the white.
    void SetPaperWhite(const Serie& rxSerie);
    bool IsWriteable() const;
    void EditName(Window* pxParent, bool& rxAccepted, bool axFlag);

private:
    friend class AuftragSQL;
    friend class AuftragStorage;

    bool IsValidPos(int axPos) const { return unsigned(axPos) < aSerieSet.size(); }
    int& CurrentPos() { return amEditingMode != AuftragModus ? amSerieModeSeriePos : amJobModeSeriePos; }
    void AssignFrom(const Auftrag& rxOther);
    void ReplacePaperWhite(const Serie& rxSerie);
    void FilterSerie(Serie& rxSerie, const FilterData& rxFilter) const;
    // Each narrows the window bounds to the matching samples, or leaves them.
    void FilterByDate(const Serie& rxSerie, const PtDate& rxDay, int& rxMin, int& rxMax) const;
    void FilterByDateTimeRange(const Serie& rxSerie, const FilterData& rxFilter, int& rxMin, int& rxMax) const;

    boost::shared_ptr<pellucor::cmetry::IIlluminant> amIlluminant;
    ObserverType amObserver = TenDeg;
    ValueFilterType amPhysicalFilter = NoFilter;
    StoredWBaseType amWhiteBase = Abs;
    boost::shared_ptr<pellucor::cmetry::IDensityStandard> amDensityStandard;
    SerieList aSerieSet;
    int amSerieModeSeriePos = InvalidIndex;
    short amSerieModeDisplay = 3;
    int amJobModeSeriePos = InvalidIndex;
    Serie amPaperWhite;
    Einstellung aEinstellung;
    EditingMode amEditingMode = AuftragModus;
    short amJobModeDisplay = 3;
    WindowList amJobModeWindows;
    WindowList amSerieModeWindows;
    bool amDisplaysValidated = false;
};

// The factory creator of class 105: an empty body.
boost::shared_ptr<objectId> CreateAuftrag();
