/*
 * Keeps the identity in one static object made at first use; CreateAppName overwrites it in place,
 * so references handed out earlier show the new values.
 */
#include "platform/util/AppName.h"

AppName& AppName::Instance()
{
    static AppName agName;
    return agName;
}

AppName& AppName::CreateAppName(const std::string& rxFullName, const std::string& rxTitle,
                                const std::string& rxShortName, const ApplicationVersion& rxVersion)
{
    AppName& rlName = Instance();
    rlName.amFullName = rxFullName;
    rlName.amTitle = rxTitle;
    rlName.amShortName = rxShortName;
    rlName.amVersion = rxVersion;
    return rlName;
}
