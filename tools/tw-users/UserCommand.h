#pragma once
// The commands of tintward-users on the user administration: users, their
// passwords, rights and data-access groups.

#include "platform/users/UserAdministration.h"

#include <boost/function.hpp>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// A command that cannot run: its text is for the administrator; nothing changed.
class UserCommandError : public std::runtime_error
{
public:
    explicit UserCommandError(const std::string& rxMessage) : std::runtime_error(rxMessage) {}
};

// Asks for a line (prompt, secret); none at the end of the input.
using LineSource = boost::function<std::optional<std::string>(const std::string&, bool)>;

struct UserCommand
{
    enum Kind
    {
        eList,
        eRights,
        eAdd,
        eRemove,
        ePassword,
        eGrant,
        eTake,
        eGrantGroup,
        eTakeGroup
    };
    Kind amKind = eList;
    std::string amUser;
    // Rights or data-access groups.
    std::vector<std::string> amNames;
    bool amAdministrator = false;
    bool amWriteable = false;
};

// The command of the arguments (after the options); throws
// UserCommandError for a wrong command line.
UserCommand ParseUserCommand(const std::vector<std::string>& rxArguments);

// Runs the command; what it shows goes to rxOut. Passwords are asked twice
// through rxAsk. Throws UserCommandError or UserAdministrationException.
void RunUserCommand(const UserCommand& rxCommand, UserAdministration& rxUsers, const LineSource& rxAsk,
                    std::ostream& rxOut);

// The names of the rights, one a line; it needs no database.
void ListRights(std::ostream& rxOut);

// The usage text.
const char* UserCommandUsage();
