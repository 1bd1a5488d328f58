#pragma once
// The balloon texts of the job editor's series list: a series' full name
// when it does not fit beside the entry's bitmap within the width limit.

#include "platform/util/ui/GenericBalloonTextListBox.h"

#include <boost/shared_ptr.hpp>

class Auftrag;

class AvorBalloonTexter : public BalloonTextInterface
{
public:
    AvorBalloonTexter(int axWidthLimit, const boost::shared_ptr<Auftrag>& rxJob);
    ~AvorBalloonTexter() override;

    // Empty without a job or for an index past the job's series.
    String GetBalloonText(ListBox& rxList, OutputDevice& rxDevice, long axTextStart, uint16_t axEntry) override;

private:
    int amWidthLimit;
    boost::shared_ptr<Auftrag> pmJob;
};
