/*
 * Creates a fresh job-filter warning object for the display windows on request.
 */
#include "app/AppDisplayServices.h"

#include "dialogs/ModifyJobFilterWarning.h"

#include <boost/make_shared.hpp>

boost::shared_ptr<FilterInfo> AppDisplayServices::MakeFilterWarning()
{
    return boost::make_shared<ModifyJobFilterWarning>();
}
