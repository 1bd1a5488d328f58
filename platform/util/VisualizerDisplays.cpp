/*
 * Holds the installed displays and falls back to a do-nothing object, so callers of Get need no
 * test for missing displays. They must still expect an empty progress window from CreateProgress.
 */
#include "platform/util/VisualizerDisplays.h"

#include "platform/base/InstalledSlot.h"

namespace
{
class NoDisplays : public VisualizerDisplays
{
public:
    boost::shared_ptr<ProgressDisplay> CreateProgress(Window*, const String&, const String&, bool) override
    {
        return {};
    }
    void ShowText(Window*, const String&, long, long, const std::vector<String>&, bool) override {}
};

InstalledSlot<VisualizerDisplays> agDisplays;
} // namespace

VisualizerDisplays& VisualizerDisplays::Get()
{
    static NoDisplays alDefault;
    return agDisplays.Get(alDefault);
}

void VisualizerDisplays::Install(const boost::shared_ptr<VisualizerDisplays>& rxDisplays)
{
    agDisplays.Install(rxDisplays);
}
