#pragma once
// The partners this program talks to through the post office, as the
// application settings name them: "Communication"/"Orvana" (the measurement
// server) and "Communication"/"RecipeForge" (the formulation program). An
// empty or missing name means that partner is not configured and is never
// asked. The settings are read anew at every call.

#include "platform/util/MyMemoryBlock.h"

#include <boost/shared_ptr.hpp>

#include <string>

class PostOfficeApplication;

class CommunicationSettings
{
public:
    static const CommunicationSettings& GetCommunicationSettings();

    // The measurement server's post-office name; empty when not configured.
    std::string GetOrvanaName() const;
    // The formulation program; empty when not configured.
    boost::shared_ptr<PostOfficeApplication> FindRecipeForge() const;
    // The folder of incoming job files ("Communication"/"JobInputPath"),
    // with a closing '/' when asked; empty when none is configured.
    std::string GetJobInputPath(bool axWithSeparator) const;
    // A numbered message with the block to the measurement server, through
    // the post office, waiting in the given mode (PO_WAIT_SERVE,
    // PO_WAIT_RESCHEDULE); its answer is not used. False when the server is
    // not configured, there is no office, or it did not answer.
    bool SendToOrvana(unsigned short axNumber, const MyMemoryBlock& rxBlock = MyMemoryBlock(),
                      int axWaitMode = 0) const;
    // A one-way text message to the measurement server; false as above, or
    // when it could not be handed over.
    bool SendTextToOrvana(const std::string& rxText) const;

private:
    CommunicationSettings() = default;
};
