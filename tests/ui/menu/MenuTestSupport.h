#pragma once
// Helpers of the menu tests: an access control granting a set of rights,
// a menu's items in order and the "DisabledFunctions" keys.

#include "platform/base/AccessControl.h"
#include "platform/gui/Menu.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/gui/UserClicks.h"

#include <set>
#include <string>
#include <vector>

class GrantedRights : public AccessControl
{
public:
    explicit GrantedRights(std::set<std::string> axRights, bool axActive = true)
        : amRights(std::move(axRights)), amActive(axActive)
    {
    }
    bool IsActive() const override { return amActive; }
    bool UserHasAccessRight(const std::string& rxRight) const override { return amRights.count(rxRight) > 0; }

private:
    std::set<std::string> amRights;
    bool amActive;
};

// The ids in order, "-" for a separator.
inline std::vector<std::string> Items(const Menu& rxMenu)
{
    std::vector<std::string> alItems;
    for (uint16_t p = 0; p < rxMenu.GetItemCount(); ++p)
        alItems.push_back(rxMenu.GetItemType(p) == MENUITEM_SEPARATOR ? "-" : std::to_string(rxMenu.GetItemId(p)));
    return alItems;
}

inline String Key(const char* pxKey)
{
    return UserConfig::Instance()->ReadKey(String("DisabledFunctions"), String(pxKey), String("missing"));
}

inline void SetKey(const char* pxKey, const char* pxValue)
{
    UserConfig::Instance()->WriteKey(String("DisabledFunctions"), String(pxKey), String(pxValue));
}
