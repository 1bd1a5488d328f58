/*
 * Turns the arguments of tintward-users into a UserCommand and carries it out on a
 * UserAdministration. ParseUserCommand checks the words against a table of command shapes and
 * touches no user data, so a malformed line is refused before a database is needed. RunUserCommand
 * then picks the work by the command's kind, asking for passwords through the caller's LineSource.
 * The checks made here throw UserCommandError ahead of the call that changes a user, and success
 * is reported after that call has returned.
 */
#include "tools/tw-users/UserCommand.h"

#include "platform/base/AccessRight.h"
#include "platform/users/AccessRights.h"
#include "platform/users/PasswordHash.h"

#include <algorithm>
#include <map>

namespace
{
// One row of the command table. The two counts apply to the words left once the command, the
// --administrator flag of "add" and the user name have been taken off.
struct CommandShape
{
    UserCommand::Kind amKind;
    // Whether the command names a user, and how many names follow it at least.
    bool amUser;
    // For the group commands the word "read" or "write" is counted too, hence their minimum of 2:
    // that word and at least one group.
    size_t amMinNames;
    size_t amMaxNames;
};

// The map is built at the first call and lives until the program ends, so ParseUserCommand can
// keep a reference into it and compare iterators from separate calls.
const std::map<std::string, CommandShape>& Shapes()
{
    // size_t(-1) is the largest size_t: the test against the maximum cannot fail, which leaves the
    // number of names open. A command added here also needs a case in RunUserCommand and a line in
    // the usage text.
    static const std::map<std::string, CommandShape> agShapes = {
        {"list", {UserCommand::eList, false, 0, 0}},
        {"rights", {UserCommand::eRights, false, 0, 0}},
        {"add", {UserCommand::eAdd, true, 0, 0}},
        {"remove", {UserCommand::eRemove, true, 0, 0}},
        {"password", {UserCommand::ePassword, true, 0, 0}},
        {"grant", {UserCommand::eGrant, true, 1, size_t(-1)}},
        {"take", {UserCommand::eTake, true, 1, size_t(-1)}},
        {"grant-group", {UserCommand::eGrantGroup, true, 2, size_t(-1)}},
        {"take-group", {UserCommand::eTakeGroup, true, 2, size_t(-1)}},
    };
    return agShapes;
}

// The order of AccessRights::GetAll is kept; ListRights and ListUsers show the rights in it.
std::vector<std::string> RightNames()
{
    std::vector<std::string> alNames;
    for (const AccessRight& rlRight : AccessRights::GetAll())
        alNames.push_back(rlRight.GetName());
    return alNames;
}

// The comparison is exact, so a name in other letter case counts as unknown.
bool IsKnownRight(const std::string& rxName)
{
    const auto alNames = RightNames();
    return std::find(alNames.begin(), alNames.end(), rxName) != alNames.end();
}

// Returns a copy of the record, or throws when no name matches exactly; a caller may therefore use
// it just as a test that the user exists.
UserRecord FindUser(const UserAdministration& rxUsers, const std::string& rxName)
{
    for (const UserRecord& rlUser : rxUsers.GetUsers())
        if (rlUser.amName == rxName)
            return rlUser;
    throw UserCommandError("Unknown user \"" + rxName + "\"");
}

// The new password, typed twice; the copies are wiped.
std::string AskNewPassword(const LineSource& rxAsk)
{
    // An empty first line skips the second question. alSecond then stays without a value, which
    // the tests below must tell apart from input that ended early.
    std::optional<std::string> alFirst = rxAsk("New password: ", true);
    std::optional<std::string> alSecond;
    if (alFirst && !alFirst->empty())
        alSecond = rxAsk("Repeat the password: ", true);
    const auto alWipe = [&] {
        if (alFirst)
            PasswordHash::Wipe(*alFirst);
        if (alSecond)
            PasswordHash::Wipe(*alSecond);
    };
    // Input that ends at the first prompt, or after "abc" at the second, is reported here. An
    // empty first line passes this test so that it gets its own message below.
    if (!alFirst || (!alFirst->empty() && !alSecond))
    {
        alWipe();
        throw UserCommandError("No password was given; nothing changed");
    }
    if (alFirst->empty())
        throw UserCommandError("The password must not be empty; nothing changed");
    // Both lines have a value here: a missing or empty first line and a missing second one have
    // thrown already.
    if (*alFirst != *alSecond)
    {
        alWipe();
        throw UserCommandError("The passwords do not match; nothing changed");
    }
    // The copy has to be made before the wipe, which works on alFirst itself. From here the caller
    // owns the one remaining text and must wipe it, as WithNewPassword does.
    std::string alPassword = *alFirst;
    alWipe();
    return alPassword;
}

// The password is wiped however the change ends.
template <typename Change>
void WithNewPassword(const LineSource& rxAsk, Change axChange)
{
    // When asking fails, this throws and axChange is not called, so the user's record stays as it
    // was.
    std::string alPassword = AskNewPassword(rxAsk);
    try
    {
        axChange(alPassword);
    }
    catch (...)
    {
        // A failed change, such as an exception from UserAdministration, passes through here; the
        // bare throw hands on the same exception with its type intact.
        PasswordHash::Wipe(alPassword);
        throw;
    }
    PasswordHash::Wipe(alPassword);
}

// Puts one space between names, and gives "-" for an empty list so that a line of the listing does
// not end in nothing.
std::string Joined(const std::vector<std::string>& rxNames)
{
    if (rxNames.empty())
        return "-";
    std::string alText;
    for (const std::string& rlName : rxNames)
        alText += (alText.empty() ? "" : " ") + rlName;
    return alText;
}

void ListUsers(const UserAdministration& rxUsers, std::ostream& rxOut)
{
    rxOut << (rxUsers.IsActive() ? "Access control is active.\n"
                                 : "Access control is inactive: no administrator has a password yet.\n");
    // Fetched once before the loop, as it serves each user for both the order and the test for
    // unknown rights.
    const auto alKnown = RightNames();
    for (const UserRecord& rlUser : rxUsers.GetUsers())
    {
        rxOut << rlUser.amName;
        if (rlUser.amAdministrator)
            rxOut << " (administrator)";
        if (rlUser.amPasswordHash.empty())
            rxOut << " (no password)";
        rxOut << '\n';
        // In the order of the rights list; rights this program does not know last.
        std::vector<std::string> alRights;
        // Two passes give the order: with known rights A, B, C and a user holding C, A and X, the
        // first pass collects A and C, the second adds X, and the line reads "A C X".
        for (const std::string& rlName : alKnown)
            if (rlUser.amRights.count(rlName))
                alRights.push_back(rlName);
        for (const std::string& rlName : rlUser.amRights)
            if (std::find(alKnown.begin(), alKnown.end(), rlName) == alKnown.end())
                alRights.push_back(rlName);
        rxOut << "  rights: " << (rlUser.amAdministrator ? std::string("all (administrator)") : Joined(alRights))
              << '\n';
        rxOut << "  read groups: " << Joined(rlUser.amReadableGroups);
        // The remark stands on the read line but depends on both lists: a user with write groups
        // alone gets "-" here without it.
        if (rlUser.amReadableGroups.empty() && rlUser.amWriteableGroups.empty())
            rxOut << " (sees no group's data)";
        rxOut << '\n';
        rxOut << "  write groups: " << Joined(rlUser.amWriteableGroups) << '\n';
    }
    rxOut << "Each user, an administrator too, sees and backs up only the data of the groups he may read or write.\n";
}

// The names once each, in their order.
std::vector<std::string> OnceEach(const std::vector<std::string>& rxNames)
{
    // The first occurrence wins: "b a b" becomes "b a". The result is searched for each name,
    // which is fine for the few words of a command line.
    std::vector<std::string> alOnce;
    for (const std::string& rlName : rxNames)
        if (std::find(alOnce.begin(), alOnce.end(), rlName) == alOnce.end())
            alOnce.push_back(rlName);
    return alOnce;
}

// What a grant changed: the names given, and those the user held already.
void TellGranted(std::ostream& rxOut, const std::string& rxWhat, const std::string& rxUser,
                 const std::vector<std::string>& rxAsked, const std::vector<std::string>& rxGiven)
{
    // Held already is what was asked for less what was given: asked A, B, C and given B, the two
    // lines name B and then A and C. rxAsked must have passed through OnceEach, or a repeated held
    // name would be listed twice.
    std::vector<std::string> alHeld;
    for (const std::string& rlName : rxAsked)
        if (std::find(rxGiven.begin(), rxGiven.end(), rlName) == rxGiven.end())
            alHeld.push_back(rlName);
    if (!rxGiven.empty())
        rxOut << rxWhat << " of \"" << rxUser << "\" given: " << Joined(rxGiven) << ".\n";
    if (!alHeld.empty())
        rxOut << rxWhat << " of \"" << rxUser << "\" held already: " << Joined(alHeld) << ".\n";
}

// Group names are not checked here, unlike rights in ChangeRights; they go to UserAdministration
// as typed, less the duplicates.
void ChangeGroups(const UserCommand& rxCommand, UserAdministration& rxUsers, std::ostream& rxOut)
{
    const std::vector<std::string> alGroups = OnceEach(rxCommand.amNames);
    const std::string alWhat = rxCommand.amWriteable ? "Write groups" : "Read groups";
    // The grant runs as an argument of TellGranted, so it is finished before anything is printed,
    // and if it throws nothing is reported as given.
    if (rxCommand.amKind == UserCommand::eGrantGroup)
        TellGranted(rxOut, alWhat, rxCommand.amUser, alGroups,
                    rxUsers.GrantDataAccessGroups(rxCommand.amUser, rxCommand.amWriteable, alGroups));
    else
    {
        rxUsers.TakeDataAccessGroups(rxCommand.amUser, rxCommand.amWriteable, alGroups);
        // Names the groups asked for, without telling which of them the user held before.
        rxOut << alWhat << " of \"" << rxCommand.amUser << "\" taken: " << Joined(alGroups) << ".\n";
    }
}

void ChangeRights(const UserCommand& rxCommand, UserAdministration& rxUsers, std::ostream& rxOut)
{
    // All names are checked before the first change: "grant bob A Typo" gives nothing, not even a
    // valid A.
    for (const std::string& rlRight : rxCommand.amNames)
        if (!IsKnownRight(rlRight))
            throw UserCommandError("Unknown right \"" + rlRight + "\" (\"tintward-users rights\" lists them)");
    const std::vector<std::string> alRights = OnceEach(rxCommand.amNames);
    if (rxCommand.amKind == UserCommand::eGrant)
        TellGranted(rxOut, "Rights", rxCommand.amUser, alRights,
                    rxUsers.GrantAccessRights(rxCommand.amUser, alRights));
    else
    {
        rxUsers.TakeAccessRights(rxCommand.amUser, alRights);
        rxOut << "Rights of \"" << rxCommand.amUser << "\" taken: " << Joined(alRights) << ".\n";
    }
}
} // namespace

void ListRights(std::ostream& rxOut)
{
    for (const std::string& rlName : RightNames())
        rxOut << rlName << '\n';
}

const char* UserCommandUsage()
{
    return "usage: tintward-users [--data-dir DIR] COMMAND\n"
           "The users of the TintWard database that tintward.ini names (as the program opens it).\n"
           "  list                                 the users with their rights and data-access groups\n"
           "  rights                               the rights there are\n"
           "  add USER [--administrator]           a new user; asks for the password twice\n"
           "  remove USER\n"
           "  password USER                        asks for the new password twice\n"
           "  grant USER RIGHT...                  gives rights\n"
           "  take USER RIGHT...                   takes rights away\n"
           "  grant-group USER read|write GROUP... lets the user read or write the groups' data\n"
           "  take-group USER read|write GROUP...\n"
           "Access control is on once an administrator has a password; from then on every\n"
           "command asks for an administrator's name and password first.\n";
}

// Works by using up alRest from the front; what is left at the end becomes amNames. For
// "grant-group bob read A B" the user is bob, the three words "read A B" meet the minimum of 2,
// "read" leaves amWriteable false, and the names are A and B.
UserCommand ParseUserCommand(const std::vector<std::string>& rxArguments)
{
    if (rxArguments.empty())
        throw UserCommandError("No command given");
    const auto alShape = Shapes().find(rxArguments.front());
    if (alShape == Shapes().end())
        throw UserCommandError("Unknown command \"" + rxArguments.front() + "\"");
    const CommandShape& rlShape = alShape->second;
    UserCommand alCommand;
    alCommand.amKind = rlShape.amKind;
    std::vector<std::string> alRest(rxArguments.begin() + 1, rxArguments.end());
    if (alCommand.amKind == UserCommand::eAdd)
    {
        // The flag may stand before or after the user name, so it is taken out before the first
        // word is read as the name. One flag is removed: a second one after the name stays in
        // alRest and fails the count below.
        const auto alFlag = std::find(alRest.begin(), alRest.end(), "--administrator");
        alCommand.amAdministrator = alFlag != alRest.end();
        if (alCommand.amAdministrator)
            alRest.erase(alFlag);
    }
    if (rlShape.amUser)
    {
        if (alRest.empty())
            throw UserCommandError("\"" + rxArguments.front() + "\" needs a user name");
        alCommand.amUser = alRest.front();
        alRest.erase(alRest.begin());
    }
    // A password is never taken from the command line: it is asked for.
    if (alRest.size() < rlShape.amMinNames || alRest.size() > rlShape.amMaxNames)
        throw UserCommandError("Wrong arguments for \"" + rxArguments.front() + "\"");
    if (alCommand.amKind == UserCommand::eGrantGroup || alCommand.amKind == UserCommand::eTakeGroup)
    {
        // front() is valid because the minimum of 2 was tested just above.
        if (alRest.front() != "read" && alRest.front() != "write")
            throw UserCommandError("\"" + rxArguments.front() + "\" needs \"read\" or \"write\" before the groups");
        alCommand.amWriteable = alRest.front() == "write";
        alRest.erase(alRest.begin());
    }
    alCommand.amNames = alRest;
    return alCommand;
}

// The switch has no default and covers each Kind; a new one needs its case here.
void RunUserCommand(const UserCommand& rxCommand, UserAdministration& rxUsers, const LineSource& rxAsk,
                    std::ostream& rxOut)
{
    switch (rxCommand.amKind)
    {
    case UserCommand::eList: ListUsers(rxUsers, rxOut); break;
    case UserCommand::eRights: ListRights(rxOut); break;
    // A name already in use is refused before the password is asked for, so nobody types it twice
    // in vain.
    case UserCommand::eAdd:
        for (const UserRecord& rlUser : rxUsers.GetUsers())
            if (rlUser.amName == rxCommand.amUser)
                throw UserCommandError("The user \"" + rxCommand.amUser + "\" exists already");
        WithNewPassword(rxAsk, [&](const std::string& rxPassword) {
            rxUsers.CreateUser(rxCommand.amUser, rxPassword, rxCommand.amAdministrator);
        });
        rxOut << "User \"" << rxCommand.amUser << "\" added.\n";
        break;
    case UserCommand::eRemove:
        rxUsers.DeleteUser(rxCommand.amUser);
        rxOut << "User \"" << rxCommand.amUser << "\" removed.\n";
        break;
    case UserCommand::ePassword:
        // Called for its exception alone: an unknown user is reported before the password prompts,
        // and the record returned is dropped.
        FindUser(rxUsers, rxCommand.amUser);
        WithNewPassword(rxAsk, [&](const std::string& rxPassword) { rxUsers.SetPassword(rxCommand.amUser, rxPassword); });
        rxOut << "Password of \"" << rxCommand.amUser << "\" set.\n";
        break;
    case UserCommand::eGrant:
    case UserCommand::eTake: ChangeRights(rxCommand, rxUsers, rxOut); break;
    case UserCommand::eGrantGroup:
    case UserCommand::eTakeGroup: ChangeGroups(rxCommand, rxUsers, rxOut); break;
    }
}
