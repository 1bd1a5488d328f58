#pragma once
// The colour-data service's adapter of samples with tolerance: a stream
// holds one "HueRelayObject" document with one "SampleMitToleranz" element.

#include "platform/objui/HueRelay.h"

class SampleWithToleranceHueRelayAdapter : public IHueRelayObjectAdapter
{
public:
    static constexpr int OBJECT_TYPE = 20;

    // Reads into a new sample and gives the object its values only when
    // the whole element was read.
    bool LoadObject(std::iostream& rxStream, objectId* pxObject) override;
    void StoreObject(std::iostream& rxStream, objectId* pxObject) override;
    int GetObjectType() override { return OBJECT_TYPE; }
    boost::shared_ptr<objectId> CreateObject() override;
};

// The start-up step: registers the adapter with the service.
void RegisterHueRelayAdapter();
