#pragma once
// The library's own storages. 50, "Object": the part common to every
// database object (designation, additional information, owner, owner group,
// date, time; never database ids). Reading keeps the object's own owner and
// group unless the switch "ImportOwnerOwnerGroup" is on, and even then takes
// a recorded group only where the user may write it. 51, "Measurement": a
// measured value with its common part.

#include "platform/instrument/TPtMesswert.h"
#include "platform/storage/StorageTemplate.h"

class ObjectInfoStorage : public StorageTemplate<ObjectInfoStorage, objectId>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::ObjectInfo;
    ObjectInfoStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "Object", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;
};

class MeasurementStorage : public StorageTemplate<MeasurementStorage, TPtMesswert>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Messwert;
    MeasurementStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "Measurement", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;

private:
    void WriteCondition(const MeasuringCondition& rxCondition);
    MeasuringCondition ReadCondition();
    void WritePhysical(const PhysicalConditions& rxPhysical);
    PhysicalConditions ReadPhysical();
};
