/*
 * Decides which data groups and rights the current user has. The static functions go through Get
 * to the installed object, and the virtual-style queries combine its group lists. A ReadingAs
 * object replaces the readable groups for its own thread while it lives, which CanRead and
 * GetReadableGroupsNow take into account; writing is not affected. FixedAccessControl answers from
 * lists given at construction.
 */
#include "platform/base/AccessControl.h"

#include "platform/base/AccessRight.h"
#include "platform/base/InstalledSlot.h"

#include <algorithm>
#include <atomic>

namespace
{
InstalledSlot<AccessControl> agAccess;
// Relaxed order is enough for a plain count: it never loses an increment, but it does not order
// other data between threads.
std::atomic<unsigned long> agCommands{0};

bool Contains(const std::vector<std::string>& rxGroups, const std::string& rxGroup)
{
    return std::find(rxGroups.begin(), rxGroups.end(), rxGroup) != rxGroups.end();
}

// The groups of the ReadingAs that lives on this thread; null without one.
thread_local const std::vector<std::string>* tgReadingAs = nullptr;
} // namespace

// Takes effect only for a non-empty name that differs from the current user, under active control
// and with known groups; otherwise the thread's groups stay as they are. Objects must end on the
// thread that made them, in reverse order, since each restores the pointer it found.
AccessControl::ReadingAs::ReadingAs(const std::string& rxUser) : pmBefore(tgReadingAs)
{
    const AccessControl& rlAccess = AccessControl::Get();
    if (rxUser.empty() || !rlAccess.IsActive() || rxUser == rlAccess.GetCurrentUser())
        return;
    std::optional<std::vector<std::string>> alGroups = rlAccess.GetReadableDataAccessGroupsOf(rxUser);
    if (!alGroups)
        return;
    amGroups = std::move(*alGroups);
    amActive = true;
    // The pointer leads into this object, so the groups are moved into the member first.
    tgReadingAs = &amGroups;
}

AccessControl::ReadingAs::~ReadingAs()
{
    if (amActive)
        tgReadingAs = pmBefore;
}

std::vector<std::string> AccessControl::GetReadableGroupsNow() const
{
    return tgReadingAs ? *tgReadingAs : ReadableWith(GetReadableDataAccessGroups(), GetWriteableDataAccessGroups());
}

// Joins both lists without repeats, since a writeable group is also readable. Read groups A, B and
// write groups B, C give A, B, C.
std::vector<std::string> AccessControl::ReadableWith(const std::vector<std::string>& rxRead,
                                                     const std::vector<std::string>& rxWrite)
{
    std::vector<std::string> alGroups;
    for (const auto* plGroups : {&rxRead, &rxWrite})
        for (const std::string& rlGroup : *plGroups)
            if (!Contains(alGroups, rlGroup))
                alGroups.push_back(rlGroup);
    return alGroups;
}

// The base class knows no rights by name: it grants everything while inactive and nothing while
// active.
bool AccessControl::UserHasAccessRight(const std::string&) const
{
    return !IsActive();
}

// Only the current user's groups are known here; for another name the empty optional makes
// ReadingAs leave the thread unchanged.
std::optional<std::vector<std::string>> AccessControl::GetReadableDataAccessGroupsOf(const std::string& rxUser) const
{
    if (rxUser == GetCurrentUser())
        return ReadableWith(GetReadableDataAccessGroups(), GetWriteableDataAccessGroups());
    return std::nullopt;
}

// Data without an owner group is readable by everyone. Within a ReadingAs its groups alone decide,
// and the current user's own are not added.
bool AccessControl::CanRead(const std::string& rxOwnerGroup) const
{
    if (!IsActive() || rxOwnerGroup.empty())
        return true;
    // Asked for each row: the groups are looked through, not joined.
    if (tgReadingAs)
        return Contains(*tgReadingAs, rxOwnerGroup);
    return Contains(GetReadableDataAccessGroups(), rxOwnerGroup) ||
           Contains(GetWriteableDataAccessGroups(), rxOwnerGroup);
}

bool AccessControl::CanWrite(const std::string& rxOwnerGroup) const
{
    return !IsActive() || rxOwnerGroup.empty() || Contains(GetWriteableDataAccessGroups(), rxOwnerGroup);
}

// The first writeable group is the default, so the order of that list matters. Without one the
// result is empty, which CanRead and CanWrite treat as no restriction.
std::string AccessControl::GetDefaultOwnerGroup() const
{
    auto alGroups = GetWriteableDataAccessGroups();
    return alGroups.empty() ? std::string() : alGroups.front();
}

void AccessControl::CommandStarts()
{
    agCommands.fetch_add(1, std::memory_order_relaxed);
}

unsigned long AccessControl::CommandCount()
{
    return agCommands.load(std::memory_order_relaxed);
}

AccessControl& AccessControl::Get()
{
    static AccessControl agInactive;
    return agAccess.Get(agInactive);
}

void AccessControl::Install(const boost::shared_ptr<AccessControl>& rxAccess)
{
    agAccess.Install(rxAccess);
}

bool AccessControl::UserHasAccessRight(const AccessRight& rxRight)
{
    return Get().UserHasAccessRight(rxRight.GetName());
}

bool AccessControl::IsDataAccessGroupReadable(const std::string& rxOwnerGroup)
{
    return Get().CanRead(rxOwnerGroup);
}

std::string AccessControl::GetUsername()
{
    return Get().GetCurrentUser();
}

FixedAccessControl::FixedAccessControl(std::string axUser, std::vector<std::string> axReadable,
                                       std::vector<std::string> axWriteable, std::set<std::string> axRights)
    : amUser(std::move(axUser)), amReadable(std::move(axReadable)), amWriteable(std::move(axWriteable)),
      amRights(std::move(axRights))
{
}

// The name must match an entry exactly; unlike the base version, this one does not ask IsActive.
bool FixedAccessControl::UserHasAccessRight(const std::string& rxRight) const
{
    return amRights.count(rxRight) > 0;
}
