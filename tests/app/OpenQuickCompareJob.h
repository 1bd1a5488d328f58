#pragma once
// An unstored QuickCompare job of one empty series with one display window,
// opened in the started program: its samples may change, its window prints.

#include "app/MyApp.h"
#include "domain/Auftrag.h"
#include "domain/Serie.h"

#include <boost/make_shared.hpp>

inline void OpenQuickCompareJob(MyApp& rxApp)
{
    const auto plJob = boost::make_shared<Auftrag>();
    plJob->AddSerie(boost::make_shared<Serie>());
    plJob->ClearJobModeWindows();
    plJob->SetCurrentDisplay(1);
    plJob->AddJobModeWindow(1, 0);
    rxApp.GetModel().SetQuickCompareJob(plJob);
}
