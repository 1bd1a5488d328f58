#include "views/base/MakeDisplayWindow.h"

#include "views/lab/CorrectionWindow.h"
#include "views/stats/StatisticalWindow.h"
#include "views/trend/SingleTrendWindow.h"
#include "views/trend/TrippleTrendWindow.h"

#include <boost/make_shared.hpp>

boost::shared_ptr<MyMDIWindow> MakeDisplayWindow(WorkWindow* pxParent, MDIApplication* pxApplication,
                                                 uint32_t axDisplayID, const String& rxTitle,
                                                 const boost::shared_ptr<OpenWindow>& rxRecord)
{
    switch (axDisplayID)
    {
    case 0:
        return boost::make_shared<CorrectionWindow>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
    case 1:
        return boost::make_shared<StatisticalWindow>(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord);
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
    default:
        return {};
    }
}
