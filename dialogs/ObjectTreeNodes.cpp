/*
 * Builds the object tree from nodes that fetch their children only when asked. The root lists the
 * databases of the data folder, and asking a database node for its children first switches the
 * whole program to that database. The card index nodes pass the request to their customer under a
 * temporary KarteiMode, while groups and colour standards are read from the database that is open.
 * HasChildren compares type numbers only and never queries, so a node can answer yes and still
 * list nothing.
 */
#include "dialogs/ObjectTreeNodes.h"

#include "domain/AppServices.h"
#include "domain/Kunde.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/PtBase.h"
#include "platform/objui/Database.h"
#include "platform/util/FlagSet.h"
#include "platform/util/TextSegment.h"
#include "platform/util/THVUIProvider.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace
{
const char* const cgCategory = "HueRelay";

void Log(const std::string& rxText)
{
    LogFile::Instance().Write("HueRelayObject: " + rxText, cgCategory);
}

std::string Slashed(std::string axName)
{
    std::replace(axName.begin(), axName.end(), '\\', '/');
    return axName;
}

std::string Quoted(const std::string& rxText)
{
    return "\"" + rxText + "\"";
}

bool Shares(const FlagSet& rxWanted, std::initializer_list<unsigned> axOwn)
{
    FlagSet alOwn(41);
    for (unsigned alType : axOwn)
        alOwn | alType;
    return rxWanted & alOwn;
}

// Passes the connection's error on as text; waits like the program's provider.
class CapturingProvider : public THVUIProvider
{
public:
    explicit CapturingProvider(boost::shared_ptr<THVUIProvider> pxOuter) : pmOuter(std::move(pxOuter)) {}
    bool HasUserInterface() override { return false; }
    void PostInfo(const std::string&) override {}
    void PostWarning(std::string) override {}
    // A later error replaces an earlier one, so only the last reaches the box.
    void PostError(std::string axText) override { amError = std::move(axText); }
    boost::shared_ptr<WaitHandler> GetWaitHandler(bool axWait) override
    {
        return pmOuter ? pmOuter->GetWaitHandler(axWait) : boost::shared_ptr<WaitHandler>();
    }
    std::string amError;

private:
    boost::shared_ptr<THVUIProvider> pmOuter;
};

} // namespace

ObjectTintWarden::ObjectTintWarden(const boost::shared_ptr<THVUIProvider>& rxProvider, const std::string& rxDataFolder)
    : amUIProvider(rxProvider), amDataFolder(rxDataFolder)
{
    SetBezeichnung(String("TintWarden"));
    Log("+ TintWarden");
}

ObjectTintWarden::~ObjectTintWarden()
{
    Log("- TintWarden");
}

bool ObjectTintWarden::GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet&)
{
    // Appends without clearing, unlike the database, group and colour standard nodes. The name is
    // shown with slashes; SetDatabase converts both sides before comparing, so "a\b" shown as
    // "a/b" is still found.
    for (const std::string& rlName : Database::GetAllDatabases(amDataFolder))
        rxChildren.push_back(boost::make_shared<ObjectOpenDB>(String(Slashed(rlName)), amUIProvider, amDataFolder));
    return true;
}

bool ObjectTintWarden::HasChildren(FlagSet& rxTypes)
{
    return Shares(rxTypes, {6, 17, 18, 19, 20, 21, 22});
}

ObjectOpenDB::ObjectOpenDB(const String& rxName, const boost::shared_ptr<THVUIProvider>& rxProvider,
                           const std::string& rxDataFolder)
    : amUIProvider(rxProvider), amDataFolder(rxDataFolder)
{
    SetBezeichnung(rxName);
    Log("+ TintWarden database " + Quoted(rxName.ToStdString()));
}

ObjectOpenDB::~ObjectOpenDB()
{
    Log("- TintWarden database " + Quoted(GetBezeichnung().ToStdString()));
}

bool ObjectOpenDB::GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet&)
{
    // The node's designation is the key for the switch, so it must stay the database's name. The
    // switch comes before the query, which would otherwise list the customers of the database open
    // until then. If the switch is refused or fails, the caller gets false and an empty list.
    const bool alSwitched = SetDatabase(GetBezeichnung().ToStdString());
    rxChildren.clear();
    if (!alSwitched)
        return false;
    DB::Instance().GetAllCurrentObjects(rxChildren, ClassIDs::Kunde, true);
    return true;
}

bool ObjectOpenDB::HasChildren(FlagSet& rxTypes)
{
    return Shares(rxTypes, {6, 17, 18, 19, 20, 21, 22});
}

// Looks the name up in the data folder and connects to it unless it is open already. A name that
// is not found gives false without a box.
bool ObjectOpenDB::SetDatabase(const std::string& rxName)
{
    Log("Set Database " + Quoted(rxName));
    const std::string alWanted = Slashed(rxName);
    // Remembered before connecting, so that a failed attempt can go back to it; empty when no
    // database was open.
    const std::string alPrevious = DBServer::IsOpen() ? DBServer::GetPath() : std::string();
    for (const std::string& rlName : Database::GetAllDatabases(amDataFolder))
    {
        if (Slashed(rlName) != alWanted)
            continue;
        // This test comes before the one for an open job, so the current database can still be
        // browsed while a job is open. Nothing is reconnected or notified.
        if (Database::GetPath(amDataFolder, rlName) == alPrevious)
            return true;
        // The open job belongs to the database it came from.
        if (AppServices::Get().GetCurrentJobId())
        {
            InfoBox(RegisterTopWindow::GetActiveTopWindow(), TextSegment("ObjectOpenDB")[0]).Execute();
            return false;
        }
        // Holds the connection's error back, so that it can be shown below in one box together
        // with the database name.
        const auto alCapture = boost::make_shared<CapturingProvider>(amUIProvider);
        if (Database::Connect(alCapture, amDataFolder, rlName))
        {
            // Sent only once the connection stands, so listeners do not react to a failed switch.
            Database::NotifySwitched();
            return true;
        }
        InfoBox(RegisterTopWindow::GetActiveTopWindow(), String(alCapture->amError + " (" + rxName + ")")).Execute();
        if (!alPrevious.empty())
        {
            try
            {
                // A failure here is only logged; the caller gets false either way.
                DBServer::OpenKnown(alPrevious);
            }
            catch (const std::exception& rlError)
            {
                LogFile::Instance().Write("The database " + alPrevious + " could not be opened again: " +
                                              rlError.what(),
                                          "Database");
            }
        }
    }
    return false;
}

KundeKarteiNode::KundeKarteiNode(const boost::shared_ptr<Kunde>& rxCustomer, int16_t axMode, int axType,
                                 std::vector<unsigned> axOwnTypes, const char* pxTextSegment, std::string axLogName)
    : pmKunde(rxCustomer), amMode(axMode), amType(axType), amOwnTypes(std::move(axOwnTypes)),
      amLogName(std::move(axLogName))
{
    SetBezeichnung(TextSegment(pxTextSegment)[0]);
    Log("+ " + amLogName);
}

KundeKarteiNode::~KundeKarteiNode()
{
    Log("- " + amLogName);
}

bool KundeKarteiNode::GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes)
{
    // Without a customer the list is left as it was, not cleared.
    if (!pmKunde)
        return false;
    struct Restore
    {
        // Takes the old mode when alRestore is created, so that must happen before the assignment
        // below. The destructor puts it back on every way out, including an exception from the
        // customer: if the mode was 0, a standards node sets 1 and leaves 0 behind.
        int16_t amSaved = KarteiMode;
        ~Restore() { KarteiMode = amSaved; }
    } alRestore;
    KarteiMode = amMode;
    return pmKunde->GetChildren(rxChildren, rxTypes);
}

bool KundeKarteiNode::HasChildren(FlagSet& rxTypes)
{
    // One common type is enough, and the customer is not asked.
    return std::any_of(amOwnTypes.begin(), amOwnTypes.end(), [&rxTypes](unsigned axType) { return rxTypes & axType; });
}

// The numbers are the child mode, the type that GetType reports and the types for which
// HasChildren says yes.
AuftragIdKartei::AuftragIdKartei(const boost::shared_ptr<Kunde>& rxCustomer)
    : KundeKarteiNode(rxCustomer, 0, 23, {6, 17, 18}, "AuftragIdKartei", "Job DB")
{
}

StandardKartei::StandardKartei(const boost::shared_ptr<Kunde>& rxCustomer)
    : KundeKarteiNode(rxCustomer, 1, 24, {6, 19, 20}, "StandardKartei", "Standard DB")
{
}

GruppenKartei::GruppenKartei()
{
    SetBezeichnung(TextSegment("GruppenKartei")[0]);
    Log("+ Group");
}

GruppenKartei::~GruppenKartei()
{
    Log("- Group");
}

bool GruppenKartei::GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet&)
{
    rxChildren.clear();
    DB::Instance().GetAllCurrentObjects(rxChildren, ClassIDs::Gruppe, true);
    // An empty result is reported as false here, whereas the colour standard node returns true
    // even then.
    return !rxChildren.empty();
}

bool GruppenKartei::HasChildren(FlagSet& rxTypes)
{
    return Shares(rxTypes, {6, 19, 20});
}

ObjectColorStandard::ObjectColorStandard()
{
    SetBezeichnung(String("ColorStandards"));
    Log("+ Standard");
}

ObjectColorStandard::~ObjectColorStandard()
{
    Log("- Standard");
}

bool ObjectColorStandard::GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet&)
{
    rxChildren.clear();
    DB::Instance().GetAllCurrentObjects(rxChildren, ClassIDs::ColorStandardTemplate, true);
    return true;
}

bool ObjectColorStandard::HasChildren(FlagSet& rxTypes)
{
    return Shares(rxTypes, {6, 17});
}
