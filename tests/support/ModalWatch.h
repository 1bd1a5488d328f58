#pragma once
// Every GUI test program watches its modal boxes, dialogs and wizards: one
// that stands for the grace with the event loop running and no script
// taking it fails the running test, naming its title, and is closed as its
// Cancel closes it, so that the test ends instead of hanging.
//
// The watch starts with the program's QApplication; the grace counts only
// time in which the event loop turns, so a loaded machine that stalls the
// loop does not bring it closer.

#include <chrono>

namespace ModalWatch
{
// Ample for a script that takes a dialog a little after it shows.
inline constexpr std::chrono::milliseconds cgGrace = std::chrono::seconds(10);

// A shorter grace for the scope's lifetime, for a test of the watch itself.
class GraceScope
{
public:
    explicit GraceScope(std::chrono::milliseconds axGrace);
    ~GraceScope();
    GraceScope(const GraceScope&) = delete;
    GraceScope& operator=(const GraceScope&) = delete;

private:
    std::chrono::milliseconds amBefore;
};
} // namespace ModalWatch
