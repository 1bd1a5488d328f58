/*
 * Turns a display id into a newly built window object through a single switch. Parent,
 * application, title and record go to the chosen constructor unchanged, and the caller gets the
 * result as a pointer to the shared base class. Some case labels are plain numbers and others are
 * a window class's own DisplayID constant, so both kinds share one number space.
 */
#include "views/base/MakeDisplayWindow.h"

#include "views/lab/CorrectionWindow.h"
#include "views/base/DisplayValueType.h"
#include "views/lab/LabWindow.h"
#include "views/spectral/ReflectanceWindow.h"
#include "views/spectral/SpecNWin.h"
#include "views/strength/KSGraphicalTrendWin.h"
#include "views/stats/StatisticalWindow.h"
#include "views/table/TableWin.h"
#include "views/trend/SingleTrendWindow.h"
#include "views/trend/TrippleTrendWindow.h"

#include <boost/make_shared.hpp>

boost::shared_ptr<MyMDIWindow> MakeDisplayWindow(WorkWindow* pxParent, MDIApplication* pxApplication,
                                                 uint32_t axDisplayID, const String& rxTitle,
                                                 const boost::shared_ptr<OpenWindow>& rxRecord)
{
    // The compiler rejects two equal case labels, so a new window class's DisplayID must differ
    // from the literal numbers here as well as from the other constants.
    switch (axDisplayID)
    {
    case 0:
        // make_shared returns only after the constructor has finished, so no shared pointer owns
        // the window while its constructor runs.
        return boost::make_shared<CorrectionWindow>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
    case 1:
        return boost::make_shared<StatisticalWindow>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
    // The table constructors take no id argument, unlike the other windows; the case label has
    // already tied the type to its constant.
    case LabTable::DisplayID: return boost::make_shared<LabTable>(pxParent, pxApplication, rxTitle, rxRecord);
    case LChTable::DisplayID: return boost::make_shared<LChTable>(pxParent, pxApplication, rxTitle, rxRecord);
    case LabChTable::DisplayID: return boost::make_shared<LabChTable>(pxParent, pxApplication, rxTitle, rxRecord);
    case LABqvTable::DisplayID: return boost::make_shared<LABqvTable>(pxParent, pxApplication, rxTitle, rxRecord);
    case LCHqvTable::DisplayID: return boost::make_shared<LCHqvTable>(pxParent, pxApplication, rxTitle, rxRecord);
    case LabEqualStrengthTable::DisplayID:
        return boost::make_shared<LabEqualStrengthTable>(pxParent, pxApplication, rxTitle, rxRecord);
    case MetamerieTable::DisplayID:
        return boost::make_shared<MetamerieTable>(pxParent, pxApplication, rxTitle, rxRecord);
    case DyeStrengthTable::DisplayID:
        return boost::make_shared<DyeStrengthTable>(pxParent, pxApplication, rxTitle, rxRecord);
    case DensityTable::DisplayID: return boost::make_shared<DensityTable>(pxParent, pxApplication, rxTitle, rxRecord);
    case 3:
        return boost::make_shared<dETrendWindow>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
    case 4:
        return boost::make_shared<LabTrendWindow>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
    case 5:
        return boost::make_shared<LCHTrendWindow>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
    case 6:
        return boost::make_shared<LABqvTrendWin>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
    case 8:
        return boost::make_shared<DensityTrendWindow>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
    case 9:
        return boost::make_shared<LCHqvTrendWindow>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
    case 11:
        // One class serves ids 11 to 13; the value type argument is what sets them apart, so id 12
        // gives a LabWindow with VT_LABQV.
        return boost::make_shared<LabWindow>(pxParent, pxApplication, axDisplayID, rxTitle, VT_LAB, rxRecord);
    case 12:
        return boost::make_shared<LabWindow>(pxParent, pxApplication, axDisplayID, rxTitle, VT_LABQV, rxRecord);
    case 13:
        return boost::make_shared<LabWindow>(pxParent, pxApplication, axDisplayID, rxTitle, VT_EQUAL_STRENGTH,
                                             rxRecord);
    case KSGraphicalTrendWin::DisplayID:
        return boost::make_shared<KSGraphicalTrendWin>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
    case ReflectanceNumericalWindow::DisplayID:
        return boost::make_shared<ReflectanceNumericalWindow>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
    case ReflectanceWindow::DisplayID:
        return boost::make_shared<ReflectanceWindow>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
    default:
        // An unmatched id builds nothing and raises no error; the caller has to test the pointer
        // before using it.
        return {};
    }
}
