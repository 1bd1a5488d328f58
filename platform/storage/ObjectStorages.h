#pragma once
// The library's own storages. 50, "Object": the part common to every
// database object (designation, additional information, owner, owner group,
// date, time; never database ids). Reading keeps the object's own owner and
// group unless the switch "ImportOwnerOwnerGroup" is on, and even then takes
// a recorded group only where the user may write it. 51, "Measurement": a
// measured value with its common part.

#include "platform/instrument/TPtMesswert.h"
#include "platform/storage/StorageTemplate.h"

#include <map>
#include <optional>
#include <string>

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

// While one lives, the reading notes each object whose recorded owner group
// it did not take because the user may not write that group: a restore
// leaves such an object out rather than store it in a group of the user.
class RefusedOwnerGroups
{
public:
    RefusedOwnerGroups();
    ~RefusedOwnerGroups();
    RefusedOwnerGroups(const RefusedOwnerGroups&) = delete;
    RefusedOwnerGroups& operator=(const RefusedOwnerGroups&) = delete;

    // The group recorded for the object when it was refused, else none.
    std::optional<std::string> GroupOf(const objectId& rxObject) const;
    void Clear() { amGroups.clear(); }
    static void Note(const objectId& rxObject, const std::string& rxGroup);

private:
    std::map<const objectId*, std::string> amGroups;
    RefusedOwnerGroups* pmBefore;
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
