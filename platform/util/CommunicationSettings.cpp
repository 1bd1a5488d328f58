/*
 * Reads the partners' names from the application settings and sends messages to the measurement
 * server through the post office. The shared object holds no state of its own, so a changed name
 * takes effect at the next call. Both ways of sending give up early when the name is empty or
 * there is no office.
 */
#include "platform/util/CommunicationSettings.h"

#include "platform/util/AppConfig.h"
#include "platform/util/PostOffice.h"
#include "platform/util/StringHelpers.h"

#include <boost/make_shared.hpp>

namespace
{
// The configured name with surrounding blanks removed.
std::string ReadName(const char* pxKey)
{
    // An entry of blanks alone becomes empty and so counts as not configured.
    return StringHelpers::TrimBlanks(
        AppConfig::Instance()->ReadKey(String("Communication"), String(pxKey), String()).ToStdString());
}
} // namespace

const CommunicationSettings& CommunicationSettings::GetCommunicationSettings()
{
    static const CommunicationSettings agSettings;
    return agSettings;
}

std::string CommunicationSettings::GetOrvanaName() const
{
    return ReadName("Orvana");
}

boost::shared_ptr<PostOfficeApplication> CommunicationSettings::FindRecipeForge() const
{
    const std::string alName = ReadName("RecipeForge");
    if (alName.empty())
        return {};
    return boost::make_shared<PostOfficeApplication>(alName);
}

std::string CommunicationSettings::GetJobInputPath(bool axWithSeparator) const
{
    std::string alPath = ReadName("JobInputPath");
    // "/jobs" becomes "/jobs/". An empty path stays empty, since a lone '/' would name the root
    // folder instead of no folder.
    if (axWithSeparator && !alPath.empty() && alPath.back() != '/')
        alPath += '/';
    return alPath;
}

bool CommunicationSettings::SendToOrvana(unsigned short axNumber, const MyMemoryBlock& rxBlock, int axWaitMode) const
{
    const std::string alName = GetOrvanaName();
    PostOffice* plOffice = PostOffice::Instance();
    if (alName.empty() || !plOffice)
        return false;
    // The block goes out and takes the answer.
    MyMemoryBlock alBlock(rxBlock);
    // rxBlock is const and cannot take the answer, so the local block serves for both directions
    // and is dropped on return.
    return plOffice->SendAndReceive(alName, axNumber, alBlock, alBlock, axWaitMode);
}

bool CommunicationSettings::SendTextToOrvana(const std::string& rxText) const
{
    const std::string alName = GetOrvanaName();
    PostOffice* plOffice = PostOffice::Instance();
    if (alName.empty() || !plOffice)
        return false;
    // The text is the whole message, so the block that goes with it is empty.
    return plOffice->Send(alName, rxText, MyMemoryBlock());
}
