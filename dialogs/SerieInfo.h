#pragma once
// The information dialog of a series: what MessWertInfo shows of its
// standard measurement, with the tolerance formula in the customer/group row
// and the number of samples in the white-base row. The note is stored only
// when it was changed.

#include "dialogs/objectIdInfo.h"

class CXFTolerance;
class Serie;

class SerieInfo : public MessWertInfo
{
public:
    SerieInfo(Window* pxParent, const boost::shared_ptr<Serie>& rxSerie, const String& rxTitle,
              const String& rxNameCaption);
    ~SerieInfo() override;

    bool StoreZusatzInfo() override;

    // "CMC 2.00 : 1.00" and the like; empty for a mode outside 0 to 10.
    static String GetToleranceText(const CXFTolerance& rxTolerance);

private:
    String amNoteAtOpen;
};
