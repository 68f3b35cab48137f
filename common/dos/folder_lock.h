// One editor per data folder. DOS ran one program at a time; here two
// terminals can start two editors on the same files, and the second would
// write its stale records over what the first one left. The program that
// edits or rewrites the menu files holds their folder (the current directory
// of the default drive) for as long as it runs; the hold is an OS lock that
// goes with the process, so a crash or a kill never leaves it behind.
// Only someone who may write the folder can take the hold: a user who may
// only read it never keeps its owner out. Programs that only read (the
// stand-in menu) take no hold.
#pragma once

#include <optional>
#include <string>

namespace vtl::dos {

// The lock file of the hold, hidden in the data folder. It is made once and
// never removed; no one may read it, and only who may write the folder may
// write it, so only they can open it to lock it.
inline constexpr const char* kHoldFile = ".vtlhold";

// The program that holds a folder another program was refused, as the
// system knows it (never what the program calls itself).
struct FolderHolder {
    long pid = 0;      // 0 when it cannot be told
    std::string user;  // the user who started it; empty when it cannot be told
};

// Takes the data folder for this program until it ends. A program started
// with the hold passed on (FolderPassedOn) works under its caller's hold.
// Returns the holder, and takes nothing, when another program holds it.
// Where no hold can be had (a folder this user may not write, a filesystem
// without locks) nothing is refused and the program runs without one.
std::optional<FolderHolder> HoldDataFolder();

// Whether this program works under a hold of the data folder (its own or
// its caller's): only then may it judge what other runs left there.
bool HoldsDataFolder();

// The program that holds the data folder, found without taking the hold or
// touching the folder (from the system's list of locks): nothing when no
// program holds it, or when that cannot be told. For a program that only
// looks, so that an editor at work is never disturbed.
std::optional<FolderHolder> DataFolderHolder();

// While it lives, the next program this one starts works under this
// program's hold (the editor's maintenance run and browser); no other
// program does.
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
