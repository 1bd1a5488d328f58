#pragma once
// What the display benchmarks share: the open job of a spectral series with
// that many samples, a main window and an 800 x 600 virtual device to paint on.

#include "bench/BenchSpectralJob.h"

#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/gui/WorkWindow.h"

#include <boost/make_shared.hpp>

class ViewScene
{
public:
    explicit ViewScene(int axSamples) : pmModel(boost::make_shared<TintWardenModel>()), amMain(nullptr)
    {
        ApplicationModel::Install(pmModel);
        AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
        pmModel->SetQuickCompareJob(BenchSpectralJob(axSamples, axSamples / 2));
        amMain.SetOutputSizePixel(Size(900, 700));
        amDevice.SetOutputSizePixel(Size(800, 600));
    }
    ~ViewScene()
    {
        AppServices::Install({});
        ApplicationModel::Install({});
    }
    WorkWindow* Main() { return &amMain; }
    VirtualDevice& Device() { return amDevice; }

private:
    boost::shared_ptr<TintWardenModel> pmModel;
    WorkWindow amMain;
    VirtualDevice amDevice;
};
