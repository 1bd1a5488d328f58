#include "views/base/MakeDisplayWindow.h"

#include "views/lab/CorrectionWindow.h"
#include "views/stats/StatisticalWindow.h"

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
    default:
        return {};
    }
}
