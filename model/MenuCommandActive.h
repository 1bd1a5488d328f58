#pragma once
// Whether a menu command is running: the menus ignore a second command while
// one runs. The guard sets the flag and clears it on every way out.

class MenuCommandActive
{
public:
    static bool IsActive();
    static void Set(bool axActive);

    class Guard
    {
    public:
        Guard() { Set(true); }
        ~Guard() { Set(false); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    };
};
