// The refusal of a program that finds its data folder held by another: what
// holds it and what the user can do, on the screen as the program ends.
#pragma once

#include <string>

#include "common/dos/folder_lock.h"

namespace vtl {

// "process 4711, started by user ann": what the system knows of the holder,
// never what the program calls itself.
std::string HolderWords(const dos::FolderHolder& holder);

// Clears the screen and shows the refusal from row 1.
void ShowFolderInUse(const dos::FolderHolder& holder);

// The end of a program that was started by hand in a held folder: the
// refusal in text mode, the screen closed, the pointer to the manual; the
// exit status to end with.
int EndFolderInUse(const dos::FolderHolder& holder);

}  // namespace vtl
