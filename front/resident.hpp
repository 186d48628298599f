#pragma once

#include <set>
#include <string>

namespace er::front {

// The files of the shared libraries mapped into the program now; empty where
// the system does not tell.
std::set<std::string> MappedLibraries();

// Hands the pages of shared libraries mapped now but not in `before` back to
// the system (the kernel reads them in again if they are ever needed). An
// unloaded module can leave libraries behind that the loader never unmaps
// (those marked never to be unloaded, and what they need); their code would
// otherwise stay resident for the whole session. Returns the bytes advised; 0
// where the system offers no way to do it.
long GiveBackLibraryPages(const std::set<std::string>& before);

}  // namespace er::front
