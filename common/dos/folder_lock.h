// One editor per data folder. DOS ran one program at a time; here two
// terminals can start two editors on the same files, and the second would
// write its stale records over what the first one left. The program that
// edits or rewrites the menu files holds their folder (the current directory
// of the default drive) for as long as it runs; the hold is an OS lock that
// goes with the process, so a crash or a kill never leaves it behind.
// Programs that only read (the stand-in menu) take no hold.
#pragma once

#include <optional>
#include <string>

namespace vtl::dos {

// The program that holds a folder another program was refused.
struct FolderHolder {
    long pid = 0;         // 0 when it cannot be told
    std::string program;  // "VTLEDIT"; empty when it cannot be told
};

// Takes the data folder for this program until it ends. A program started
// with the hold passed on (FolderPassedOn) works under its caller's hold.
// Returns the holder, and takes nothing, when another program holds it.
// A folder that cannot be opened or locked at all is not refused.
std::optional<FolderHolder> HoldDataFolder();

// The program that holds the data folder, found without taking the hold or
// touching the folder (from the system's list of locks): nothing when no
// program holds it, or when that cannot be told. For a program that only
// looks, so that an editor at work is never disturbed.
std::optional<FolderHolder> DataFolderHolder();

// While it lives, the next program this one starts works under this
// program's hold (the editor's maintenance run); no other program does.
class FolderPassedOn {
  public:
    FolderPassedOn();
    ~FolderPassedOn();
    FolderPassedOn(const FolderPassedOn&) = delete;
    FolderPassedOn& operator=(const FolderPassedOn&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace vtl::dos
