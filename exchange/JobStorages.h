/*
 * Declares the storages that turn a job and its parts into XML elements and back. Each class hands
 * its element name to StorageTemplate together with the object to work on, and fills in
 * WriteChildren and ReadChildren for what lies inside that element. The storages nest as the
 * objects do: the job creates the body's storage, and the body those of its series, settings and
 * windows.
 */
#pragma once
// The storages of a job: its identity ("Job", 108), body ("JobData", 105),
// settings ("Settings", 103), measurement-list filter ("FilterData", 104),
// open windows ("OpenWindow", 107) and series ("Serie", 109).

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/FilterData.h"
#include "domain/Kunde.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "platform/storage/StorageTemplate.h"

// Besides the object it keeps a customer made up for a job whose own customer is not found.
class AuftragIdStorage : public StorageTemplate<AuftragIdStorage, AuftragId>
{
public:
    AuftragIdStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "Job", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;

private:
    // The customer of that name, else "Default", else a new "Default" made in
    // memory (stored with the first job that is stored), one per storage.
    boost::shared_ptr<Kunde> FindCustomer(const std::string& rxName);
    // Empty until FindCustomer finds neither the named customer nor the default one; from then on
    // the same object is handed out.
    boost::shared_ptr<Kunde> amNewDefault;
};

class AuftragStorage : public StorageTemplate<AuftragStorage, Auftrag>
{
public:
    AuftragStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "JobData", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;
};

// Covers the list of open displays and the check factor itself, and passes the filter on to
// FilterDataStorage.
class EinstellungStorage : public StorageTemplate<EinstellungStorage, Einstellung>
{
public:
    EinstellungStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "Settings", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;
};

class FilterDataStorage : public StorageTemplate<FilterDataStorage, FilterData>
{
public:
    FilterDataStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "FilterData", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;
};

// Checks its display and size alone; whether the series position fits is decided by
// AuftragStorage, which knows the series.
class OpenWindowStorage : public StorageTemplate<OpenWindowStorage, OpenWindow>
{
public:
    OpenWindowStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "OpenWindow", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;
};

class SerieStorage : public StorageTemplate<SerieStorage, Serie>
{
public:
    SerieStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "Serie", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;
};
