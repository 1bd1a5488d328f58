#pragma once
// Replaces a whole file so that readers see either the old or the new
// contents: a temporary file in the same folder, fsync, then rename.

#include <boost/function.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace AtomicFile
{
// True when something other than a regular file stands at the path (a
// link is followed): a FIFO, device, socket or folder. Nothing is ever
// written there: such a node is left as it is.
bool StandsOtherThanAFile(const std::string& rxPath);

// False (and logged) when any step fails or the path holds another node
// than a regular file; the old file is then untouched.
bool Write(const std::string& rxPath, const std::string& rxContent);

// Where a producer hands the contents piece by piece; they reach the
// temporary file in blocks, so the whole never has to be held at once.
class Sink
{
public:
    explicit Sink(int axFd);
    void Append(std::string_view axPiece);
    // Writes what is held; false (errno as the failed write left it) once
    // any write failed; later pieces are then dropped.
    bool Flush();

private:
    bool WriteOut(const char* pxData, std::size_t axSize);

    int amFd;
    bool amFailed = false;
    int amError = 0;
    std::vector<char> amBlock;
    std::size_t amHeld = 0;
};

// The mode of WriteInPieces that keeps the mode of the file replaced, and
// gives a new file the umask's.
constexpr int KeepMode = -1;

// The same as the whole string's Write, with the contents produced into the
// sink by rxProduce; the file gets axMode (KeepMode: see there). When
// rxProduce throws, the temporary file is removed, the old file stays and the
// exception goes on.
bool WriteInPieces(const std::string& rxPath, const boost::function<void(Sink&)>& rxProduce, int axMode = KeepMode);

// Called with the temporary file's path once it is complete and synced, just
// before the rename. Answering false stops the write there, as if the process
// had died: the temporary file stays, the old file is untouched. For tests;
// an empty function removes the hook.
void SetBeforeRenameHook(const boost::function<bool(const std::string&)>& rxHook);
} // namespace AtomicFile
