#pragma once
// The series editor: the reference of a series (measured, taken from a
// stored standard, a colour library or a CxF file, or the average of the
// series' samples), its name, tolerance (also fitted to its samples) and
// scanning-table position. It works inside an in-memory transaction of the
// series: OK commits it, Cancel restores the series as it was.

#include "dialogs/EditMesswertMitToleranz.h"
#include "platform/gui/FixedText.h"
#include "platform/util/ui/TOBitmapButtonBar.h"

#include <boost/shared_ptr.hpp>

class Auftrag;
class Serie;

class EditSerie : public EditMesswertMitToleranz
{
public:
    static constexpr uint16_t BUTTON_STANDARD = 0xEFA1;
    static constexpr uint16_t BUTTON_LIBRARY = 0xEFA3;
    static constexpr uint16_t BUTTON_CXF = 0xEFA2;
    static constexpr uint16_t BUTTON_AVERAGE = 0xEF9E;
    static constexpr uint16_t BUTTON_TOLERANCE = 0xEF9F;
    static constexpr uint16_t BUTTON_SCAN_POSITION = 0xEFA0;

    EditSerie(Window* pxParent, const String& rxTitle);
    ~EditSerie() override;

    // Runs the dialog on the series; the job's measuring condition governs
    // it when there is a job. True on OK.
    bool Edit(Serie& rxSerie, boost::shared_ptr<Auftrag> axJob);

    // A series' filter is never chosen here.
    bool IsConditionFree() const override { return false; }
    // With a table, moves to the series' position first; the series takes
    // the spectrum measured.
    long MessenClickHdl(void* pxButton) override;
    // A Lab value of another illuminant or observer is warned about; the
    // value gets the series' condition.
    long HueRelayClickHdl(void* pxButton) override;
    // The job's condition, else the series' own.
    MeasuringCondition GetMeasuringCondition() const override;
    void Refresh() override;

    long StandardKarteiHdl(void* pxArgument);
    long CxFReferenceHdl(void* pxArgument);
    long ToleranceFromSamplesHdl(void* pxArgument);
    long AverageSamplesHdl(void* pxArgument);
    // 1 when the user confirmed a position.
    long ScanPositionHdl(void* pxArgument);
    void ShowScanPosition(const Point& rxPosition);

    TOBitmapButtonBar& GetReferenceBar() { return amReferenceBar; }
    FixedText& GetScanPositionText() { return amScanPositionText; }

private:
    // From the table position to the tolerance written back; a throw
    // aborts the transaction in Edit.
    bool EditInTransaction(Serie& rxSerie);

    Serie* pmSerie = nullptr;
    boost::shared_ptr<Auftrag> amAuftrag;
    FixedText amScanPositionText;
    TOBitmapButtonBar amReferenceBar;
    // While a value is taken from HueRelay, Refresh leaves its condition.
    bool amTakingOver = false;
};
