/*
 * Sends a mail by passing an argument list to xdg-email, or to the sender set with SetSender,
 * which the whole program shares; an empty sender brings xdg-email back.
 */
#include "platform/objui/MailSender.h"

#include "platform/util/ProgramRunner.h"

#include <filesystem>

#include <cstdlib>

namespace
{
// Built on first use, so it is ready even for a call during static initialisation.
MailSender::Sender& CurrentSender()
{
    static MailSender::Sender agSender;
    return agSender;
}
} // namespace

std::vector<std::string> MailSender::Arguments(const String& rxSubject, const std::string& rxAttachment)
{
    return {"xdg-email", "--utf8", "--subject", rxSubject.ToStdString(), "--attach", rxAttachment};
}

bool MailSender::Send(const String& rxSubject, const std::string& rxAttachment)
{
    const std::vector<std::string> alArguments = Arguments(rxSubject, rxAttachment);
    return CurrentSender() ? CurrentSender()(alArguments) : RunProgram(alArguments);
}

std::string MailSender::MakePrivateFolder()
{
    std::string alTemplate = (std::filesystem::temp_directory_path() / "tintward-mail-XXXXXX").string();
    // mkdtemp makes the folder with mode 0700.
    return mkdtemp(alTemplate.data()) ? alTemplate : std::string();
}

void MailSender::SetSender(const Sender& rxSender)
{
    CurrentSender() = rxSender;
}
