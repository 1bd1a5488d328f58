#pragma once
// The commands an access right guards. Each checks its right when it runs,
// wherever it was started from (menu, panel, key, navigation bar, drop), and
// refuses with a box of its own when the user does not hold it.

#include "platform/base/AccessRight.h"
#include "platform/base/String.h"

#include <string>

enum class GuardedCommand
{
    NewJob,
    RepeatJob,
    EditJob,
    Displays,
    Print,
    Measure,
    HueRelay,
    DeleteSamples,
    MeasurementServer,
    DeviceSetup,
    ProgramSettings,
    DisplaySettings,
    CheckAreaSettings,
    PrinterSetup,
    SwitchDatabase,
};

namespace CommandRights
{
// The right that guards the command.
AccessRight RightOf(GuardedCommand axCommand);
// "You do not have the right to …": the command's text in "CommandRights".
String RefusalOf(GuardedCommand axCommand);
// True when the user holds the command's right; else shows its refusal.
bool MayRun(GuardedCommand axCommand);
// True when the user holds the right; else shows the refusal given.
bool HasRightOrRefuse(const std::string& rxRight, const String& rxRefusal);
} // namespace CommandRights
