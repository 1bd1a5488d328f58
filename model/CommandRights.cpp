/*
 * Ties each guarded command to an access right and a refusal text. MayRun looks up both and passes
 * them to HasRightOrRefuse, which asks the access control and, on a refusal, shows the text in an
 * error box. A caller therefore only tests the result: the user has been told by the time false
 * comes back.
 */
#include "model/CommandRights.h"

#include "platform/base/AccessControl.h"
#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/users/AccessRights.h"
#include "platform/util/TextSegment.h"

namespace CommandRights
{
AccessRight RightOf(GuardedCommand axCommand)
{
    using namespace AccessRights;
    // Without a default case, a compiler that checks enumerations can warn of a command added
    // without a right.
    switch (axCommand)
    {
    case GuardedCommand::NewJob: return TW_Jobs_New();
    case GuardedCommand::RepeatJob: return TW_Jobs_RepeatJob();
    case GuardedCommand::EditJob: return TW_Jobs_Modify();
    case GuardedCommand::Displays: return TW_Jobs_Displays();
    case GuardedCommand::Print: return TW_Jobs_Print();
    case GuardedCommand::Measure: return TW_Samples_Measure();
    case GuardedCommand::HueRelay: return TW_Samples_HueRelay();
    case GuardedCommand::DeleteSamples: return TW_Samples_Delete();
    case GuardedCommand::MeasurementServer: return TW_Settings_SPM();
    case GuardedCommand::DeviceSetup: return TW_Settings_General();
    case GuardedCommand::ProgramSettings: return TW_Settings_Program();
    case GuardedCommand::DisplaySettings: return TW_Settings_Displays();
    case GuardedCommand::CheckAreaSettings: return TW_Settings_CheckArea();
    case GuardedCommand::PrinterSetup: return TW_Settings_PrinterSetup();
    case GuardedCommand::SwitchDatabase: return TW_Database_Manage();
    }
    // A value outside the enumeration is held by no user.
    return AccessRight(std::string(), 1, 0);
}

String RefusalOf(GuardedCommand axCommand)
{
    // The command's number is the index of its text, from 0 for NewJob to 14 for SwitchDatabase,
    // so a change of order in the enumeration needs the same change in the texts.
    return TextSegment(String("CommandRights"))[static_cast<int>(axCommand)];
}

bool MayRun(GuardedCommand axCommand)
{
    return HasRightOrRefuse(RightOf(axCommand).GetName(), RefusalOf(axCommand));
}

bool HasRightOrRefuse(const std::string& rxRight, const String& rxRefusal)
{
    // An empty name is refused before the access control is asked.
    if (!rxRight.empty() && AccessControl::Get().UserHasAccessRight(rxRight))
        return true;
    ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, rxRefusal).Execute();
    return false;
}
} // namespace CommandRights
