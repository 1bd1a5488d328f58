// tintward-users: the users of TintWard's database, their passwords, rights
// and data-access groups. It opens the database that the program's settings
// (tintward.ini) name, as the program does; "--data-dir DIR" as the program's.
// Passwords are asked on the terminal, never taken from the command line.

#include "model/ProgramDatabase.h"
#include "platform/base/LogFile.h"
#include "platform/objdb/DBServer.h"
#include "platform/users/DBUserStore.h"
#include "platform/users/PasswordHash.h"
#include "platform/util/AppFolders.h"
#include "platform/util/THVUIProvider.h"
#include "tools/tw-users/TerminalInput.h"
#include "tools/tw-users/UserCommand.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace
{
// The program's name, which names its settings file.
const char* const cgProgramBaseName = "tintward";

// Tells on stderr what the database connection posts.
class ConsoleProvider : public NoUIProvider
{
public:
    void PostError(std::string axText) override { std::cerr << "tintward-users: " << axText << '\n'; }
    void PostWarning(std::string axText) override { std::cerr << "tintward-users: " << axText << '\n'; }
};

int Fail(const std::string& rxText, int axCode = 1)
{
    std::cerr << "tintward-users: " << rxText << '\n';
    return axCode;
}

// An administrator's name and password, asked once where nobody can try again.
bool AskAdministrator(const LoginPrompt& rxPrompt, Credentials& rxCredentials)
{
    if (rxPrompt.amAttempt > 1 && !IsInteractive())
        return false;
    if (!rxPrompt.amMessage.empty())
        std::cerr << rxPrompt.amMessage << '\n';
    std::optional<std::string> alName = ReadInputLine("Administrator: ", false);
    if (!alName)
        return false;
    std::optional<std::string> alPassword = ReadInputLine("Password: ", true);
    if (!alPassword)
        return false;
    rxCredentials.amUser = *alName;
    rxCredentials.amPassword = *alPassword;
    PasswordHash::Wipe(*alPassword);
    return true;
}

int Run(std::vector<std::string> axArguments, const std::string& rxProgram)
{
    std::string alFolderError;
    const AppFolders alFolders = ResolveAppFolders(axArguments, rxProgram, alFolderError);
    if (!alFolderError.empty())
        return Fail(alFolderError);
    if (!axArguments.empty() && (axArguments.front() == "--help" || axArguments.front() == "-h"))
    {
        std::cout << UserCommandUsage();
        return 0;
    }
    UserCommand alCommand;
    try
    {
        alCommand = ParseUserCommand(axArguments);
    }
    catch (const UserCommandError& rlError)
    {
        std::cerr << "tintward-users: " << rlError.what() << '\n' << UserCommandUsage();
        return 2;
    }
    if (alCommand.amKind == UserCommand::eRights)
    {
        ListRights(std::cout);
        return 0;
    }
    LogFile::Instance().SetFile((std::filesystem::path(alFolders.amData) / (std::string(cgProgramBaseName) + ".log")).string());
    try
    {
        OpenAppSettings(alFolders, cgProgramBaseName, String());
    }
    catch (const std::runtime_error& rlError)
    {
        return Fail(rlError.what());
    }
    if (!ConnectProgramDatabase(boost::make_shared<ConsoleProvider>(), alFolders.amData))
        return 1;
    try
    {
        UserAdministration alUsers(boost::make_shared<DBUserStore>());
        if (alUsers.IsActive() && (!alUsers.Login("tintward-users", &AskAdministrator) || !alUsers.GetCurrentUser()))
            return Fail("Login refused: an administrator's name and password are needed while access control is active");
        RunUserCommand(alCommand, alUsers, &ReadInputLine, std::cout);
    }
    catch (const std::exception& rlError)
    {
        return Fail(rlError.what());
    }
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    // Passwords are typed in: no core dump may hold one.
    PasswordHash::ForbidCoreDumps();
    const std::string alProgram = argc > 0 ? argv[0] : cgProgramBaseName;
    const int alCode = Run(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), alProgram);
    DBServer::Close();
    return alCode;
}
