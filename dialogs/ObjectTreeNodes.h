#pragma once
// The structural nodes through which the object browsers walk the program's
// data: the program itself, its databases (opening one switches the whole
// program to it), a customer's job and standard card indexes, the groups
// and the colour-standard templates. They are never stored.

#include "platform/objdb/objectId.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

class Kunde;
class THVUIProvider;

// The root: one node per database of the data folder, appended to the
// children it is given.
class ObjectTintWarden : public objectId
{
public:
    ObjectTintWarden(const boost::shared_ptr<THVUIProvider>& rxProvider, const std::string& rxDataFolder);
    ~ObjectTintWarden() override;
    int GetType() const override { return 3; }
    bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes) override;
    bool HasChildren(FlagSet& rxTypes) override;

private:
    boost::shared_ptr<THVUIProvider> amUIProvider;
    std::string amDataFolder;
};

// One database; its children are the customers once it is the program's.
class ObjectOpenDB : public objectId
{
public:
    ObjectOpenDB(const String& rxName, const boost::shared_ptr<THVUIProvider>& rxProvider,
                 const std::string& rxDataFolder);
    ~ObjectOpenDB() override;
    int GetType() const override { return 40; }
    bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes) override;
    bool HasChildren(FlagSet& rxTypes) override;
    // Makes the database of the name (backslashes count as slashes) the
    // program's. Refused while a job is open; a failing connection shows one
    // box and the program stays on the database it had.
    bool SetDatabase(const std::string& rxName);

private:
    boost::shared_ptr<THVUIProvider> amUIProvider;
    std::string amDataFolder;
};

// A card index of a customer: the customer's children under one child mode
// (KarteiMode), the mode restored afterwards.
class KundeKarteiNode : public objectId
{
public:
    ~KundeKarteiNode() override;
    int GetType() const override { return amType; }
    bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes) override;
    bool HasChildren(FlagSet& rxTypes) override;

protected:
    KundeKarteiNode(const boost::shared_ptr<Kunde>& rxCustomer, int16_t axMode, int axType,
                    std::vector<unsigned> axOwnTypes, const char* pxTextSegment, std::string axLogName);

private:
    boost::shared_ptr<Kunde> pmKunde;
    int16_t amMode;
    int amType;
    std::vector<unsigned> amOwnTypes;
    std::string amLogName;
};

// The customer's jobs.
class AuftragIdKartei : public KundeKarteiNode
{
public:
    explicit AuftragIdKartei(const boost::shared_ptr<Kunde>& rxCustomer);
};

// The customer's standards.
class StandardKartei : public KundeKarteiNode
{
public:
    explicit StandardKartei(const boost::shared_ptr<Kunde>& rxCustomer);
};

class GruppenKartei : public objectId
{
public:
    GruppenKartei();
    ~GruppenKartei() override;
    int GetType() const override { return 26; }
    bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes) override;
    bool HasChildren(FlagSet& rxTypes) override;
};

class ObjectColorStandard : public objectId
{
public:
    ObjectColorStandard();
    ~ObjectColorStandard() override;
    int GetType() const override { return 38; }
    bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes) override;
    bool HasChildren(FlagSet& rxTypes) override;
};
