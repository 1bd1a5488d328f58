#pragma once
// The display services the program installs: the panel's, with the job's
// wrong-filter warning for colours dropped on a display window.

#include "ui/panel/MainBars.h"

class AppDisplayServices : public PanelDisplayServices
{
public:
    boost::shared_ptr<FilterInfo> MakeFilterWarning() override;
};
