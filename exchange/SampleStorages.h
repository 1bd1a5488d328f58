/*
 * Declares the storages for tolerances and samples, each bound to its element name through
 * StorageTemplate. They build on one another: the storage of a sample with tolerance creates the
 * one for tolerances declared here, and both sample storages use the one for measured values. The
 * order in which the parts are written is the order in which they are read.
 */
#pragma once
// The storages of a tolerance ("Toleranz", 111), a sample ("Sample", 112:
// its measured value) and a sample with tolerance ("SampleMitToleranz", 110:
// its measured value, then its tolerance).

#include "domain/SampleMitToleranz.h"
#include "platform/instrument/Toleranz.h"
#include "platform/storage/StorageTemplate.h"

class ToleranzStorage : public StorageTemplate<ToleranzStorage, Toleranz>
{
public:
    ToleranzStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "Toleranz", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;
};

class SampleStorage : public StorageTemplate<SampleStorage, Sample>
{
public:
    SampleStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "Sample", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;
};

class SampleMitToleranzStorage : public StorageTemplate<SampleMitToleranzStorage, SampleMitToleranz>
{
public:
    SampleMitToleranzStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "SampleMitToleranz", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;
};
