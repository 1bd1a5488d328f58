#pragma once
// While alive, the list loads select the facade columns only (or all of
// them, with false); the previous setting returns when it ends.

class UseFacadeOnly
{
public:
    explicit UseFacadeOnly(bool axFacadeOnly);
    ~UseFacadeOnly();
    UseFacadeOnly(const UseFacadeOnly&) = delete;
    UseFacadeOnly& operator=(const UseFacadeOnly&) = delete;

private:
    friend class SQLHelperCommands;
    bool amPrevious;
};
