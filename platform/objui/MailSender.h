#pragma once
// Hands a file to the user's mail program as the attachment of a new
// message: xdg-email by its argument vector (no shell). Tests replace the
// sender.

#include "platform/base/String.h"

#include <boost/function.hpp>

#include <string>
#include <vector>

class MailSender
{
public:
    using Sender = boost::function<bool(const std::vector<std::string>&)>;

    // False when the mail program could not be started.
    static bool Send(const String& rxSubject, const std::string& rxAttachment);
    // The arguments of Send.
    static std::vector<std::string> Arguments(const String& rxSubject, const std::string& rxAttachment);
    // A new folder only the user may read, for the files to attach; empty
    // when none could be made.
    static std::string MakePrivateFolder();
    // An empty sender restores xdg-email.
    static void SetSender(const Sender& rxSender);
};
