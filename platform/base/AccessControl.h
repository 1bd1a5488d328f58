#pragma once
// The data side of access control: who is logged in, which data-access groups
// the user may read and write, and the user's rights. The default is inactive
// access control, which grants every right and every group. A group the user
// may write he may read. Where the user is kept elsewhere, it is read again
// once after each command start, so that a right or group taken meanwhile
// counts from the next command on.

#include <boost/shared_ptr.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

class AccessRight;

class AccessControl
{
public:
    virtual ~AccessControl() = default;

    virtual bool IsActive() const { return false; }
    virtual std::string GetCurrentUser() const { return std::string(); }
    // The groups given to the user for reading; what he may read are these
    // and his write groups (GetReadableGroupsNow, CanRead).
    virtual std::vector<std::string> GetReadableDataAccessGroups() const { return {}; }
    // The data-access groups another user may read (his read and write
    // groups), for the queries that find what an object's owner may read;
    // empty (no answer) for a user that is not known here. The default knows
    // only the current user.
    virtual std::optional<std::vector<std::string>> GetReadableDataAccessGroupsOf(const std::string& rxUser) const;
    virtual std::vector<std::string> GetWriteableDataAccessGroups() const { return {}; }
    virtual bool UserHasAccessRight(const std::string& rxRight) const;
    // Whether the current user could write the group at some read of his
    // session: a group taken from him since, not one he never had. The
    // default keeps no history.
    virtual bool WasWriteable(const std::string&) const { return false; }

    // An empty owner group is open to everybody, as is everything while inactive.
    // While a ReadingAs lives on this thread, the groups of its user count.
    bool CanRead(const std::string& rxOwnerGroup) const;
    // The groups that reading keeps to now: those of the user of the
    // ReadingAs that lives on this thread, else the current user's read and
    // write groups.
    std::vector<std::string> GetReadableGroupsNow() const;
    // What a user may read: his read groups and his write groups, each once.
    static std::vector<std::string> ReadableWith(const std::vector<std::string>& rxRead,
                                                 const std::vector<std::string>& rxWrite);
    bool CanWrite(const std::string& rxOwnerGroup) const;
    // The group a new object gets: the user's first writeable group, or none.
    std::string GetDefaultOwnerGroup() const;

    // A command starts, whatever starts it (a click, a key, a drop, a menu
    // item, a timer, the post office, the instrument, a scanning-table run's
    // next position): what the installed access control holds of the current
    // user is read again at the next question. Any thread may call it.
    static void CommandStarts();
    // How many command starts there were; a keeper of the user reads again
    // when the count moved since its last read.
    static unsigned long CommandCount();

    static AccessControl& Get();
    // An empty pointer restores the inactive default.
    static void Install(const boost::shared_ptr<AccessControl>& rxAccess);

    // The tests the program makes, on the installed access control.
    static bool UserHasAccessRight(const AccessRight& rxRight);
    static bool IsDataAccessGroupReadable(const std::string& rxOwnerGroup);
    static std::string GetUsername();

    // While it lives, what is read on this thread keeps to what that user
    // may read (GetReadableDataAccessGroupsOf) in place of the current
    // user's: the queries that find what an object's owner may read. For the
    // current user, an empty name or a user not known here it changes
    // nothing: the current user's rights hold.
    class ReadingAs
    {
    public:
        explicit ReadingAs(const std::string& rxUser);
        ~ReadingAs();
        ReadingAs(const ReadingAs&) = delete;
        ReadingAs& operator=(const ReadingAs&) = delete;

    private:
        const std::vector<std::string>* pmBefore;
        std::vector<std::string> amGroups;
        bool amActive = false;
    };
};

// A fixed user with fixed groups and rights, for tests and for tools.
class FixedAccessControl : public AccessControl
{
public:
    FixedAccessControl(std::string axUser, std::vector<std::string> axReadable, std::vector<std::string> axWriteable,
                       std::set<std::string> axRights);
    bool IsActive() const override { return true; }
    std::string GetCurrentUser() const override { return amUser; }
    std::vector<std::string> GetReadableDataAccessGroups() const override { return amReadable; }
    std::vector<std::string> GetWriteableDataAccessGroups() const override { return amWriteable; }
    bool UserHasAccessRight(const std::string& rxRight) const override;

private:
    std::string amUser;
    std::vector<std::string> amReadable;
    std::vector<std::string> amWriteable;
    std::set<std::string> amRights;
};
