// The refusal of a program that finds its data folder held by another: what
// holds it and what the user can do, on the screen as the program ends.
#pragma once

#include "common/dos/folder_lock.h"

#include <string>

namespace vtl {

// "process 4711, started by user ann": what the system knows of the holder,
// never what the program calls itself.
std::string HolderWords(const dos::FolderHolder& holder);

// Clears the screen and shows the refusal from row 1.
void ShowFolderInUse(const dos::FolderHolder& holder);

}  // namespace vtl
