#include "tools/tw-users/TerminalInput.h"

#include "platform/users/PasswordHash.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace
{
// The terminal's settings while echo is off, put back by a signal that ends the tool.
termios agSaved;
volatile sig_atomic_t agEchoOff = 0;
constexpr int cgSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

void RestoreAndRaise(int axSignal)
{
    if (agEchoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &agSaved);
    signal(axSignal, SIG_DFL);
    raise(axSignal);
}

class EchoOff
{
public:
    EchoOff()
    {
        if (tcgetattr(STDIN_FILENO, &agSaved) != 0)
            return;
        for (int alSignal : cgSignals)
            signal(alSignal, RestoreAndRaise);
        termios alQuiet = agSaved;
        alQuiet.c_lflag &= ~tcflag_t(ECHO);
        alQuiet.c_lflag |= ECHONL;
        agEchoOff = tcsetattr(STDIN_FILENO, TCSAFLUSH, &alQuiet) == 0;
    }
    ~EchoOff()
    {
        if (agEchoOff)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &agSaved);
        agEchoOff = 0;
        for (int alSignal : cgSignals)
            signal(alSignal, SIG_DFL);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
};
} // namespace

bool IsInteractive()
{
    return isatty(STDIN_FILENO) == 1;
}

std::optional<std::string> ReadInputLine(const std::string& rxPrompt, bool axSecret)
{
    // Echo is off before the prompt shows: nothing typed after it is echoed.
    std::optional<EchoOff> alEchoOff;
    if (axSecret && IsInteractive())
        alEchoOff.emplace();
    std::fputs(rxPrompt.c_str(), stderr);
    std::fflush(stderr);
    // Reserved at once, so that a secret is never copied by a growing buffer.
    std::string alLine;
    alLine.reserve(cgMaxInputLine);
    bool alAny = false;
    for (;;)
    {
        char alChar = 0;
        const ssize_t alRead = read(STDIN_FILENO, &alChar, 1);
        if (alRead < 0 && errno == EINTR)
            continue;
        if (alRead <= 0)
            break;
        alAny = true;
        if (alChar == '\n')
            break;
        if (alLine.size() < cgMaxInputLine)
            alLine.push_back(alChar);
    }
    if (!alLine.empty() && alLine.back() == '\r')
        alLine.pop_back();
    if (axSecret && !alEchoOff)
        std::fputc('\n', stderr);
    if (!alAny)
        return std::nullopt;
    std::optional<std::string> alResult(alLine);
    PasswordHash::Wipe(alLine);
    return alResult;
}
