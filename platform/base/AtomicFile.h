#pragma once
// Replaces a whole file so that readers see either the old or the new
// contents: a temporary file in the same folder, fsync, then rename.

#include <boost/function.hpp>

#include <string>

namespace AtomicFile
{
// False (and logged) when any step fails; the old file is then untouched.
bool Write(const std::string& rxPath, const std::string& rxContent);

// Called with the temporary file's path once it is complete and synced, just
// before the rename. Answering false stops the write there, as if the process
// had died: the temporary file stays, the old file is untouched. For tests;
// an empty function removes the hook.
void SetBeforeRenameHook(const boost::function<bool(const std::string&)>& rxHook);
} // namespace AtomicFile
