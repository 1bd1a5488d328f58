#pragma once
// The structural nodes through which the object browsers walk the program's
// data: the program itself, its databases (opening one switches the whole
// program to it), a customer's job and standard card indexes, the groups
// and the colour-standard templates. They are never stored.

#include "platform/objdb/objectId.h"

#include <boost/shared_ptr.hpp>

#include <string>

class Kunde;
class THVUIProvider;

// The root: one node per database of the data folder.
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

// The jobs (or standards) of a customer: its children under that mode.
class AuftragIdKartei : public objectId
{
public:
    explicit AuftragIdKartei(const boost::shared_ptr<Kunde>& rxCustomer);
    ~AuftragIdKartei() override;
    int GetType() const override { return 23; }
    bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes) override;
    bool HasChildren(FlagSet& rxTypes) override;

private:
    boost::shared_ptr<Kunde> pmKunde;
};

class StandardKartei : public objectId
{
public:
    explicit StandardKartei(const boost::shared_ptr<Kunde>& rxCustomer);
    ~StandardKartei() override;
    int GetType() const override { return 24; }
    bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes) override;
    bool HasChildren(FlagSet& rxTypes) override;

private:
    boost::shared_ptr<Kunde> pmKunde;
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
