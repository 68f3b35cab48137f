// DOS programs of a menu run inside DOSBox: the drives of the suite mounted
// under their letters, the item's folder current, the program typed at
// DOSBox's prompt by the name DOSBox shows for it, and DOSBox ending when
// the program ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vtl::menu {

// A DOS program file: a .COM or .BAT, or a file that starts as an MZ
// program does; never a script (#!) or an ELF program of the host, whatever
// its name. Such a file runs in DOSBox, whatever its mode bits.
bool IsDosProgram(const std::filesystem::path& file);

// The DOS program file `name` finds as DOS finds one: in the current
// directory (or the drive and folder the name gives), the name as it
// stands, else with .COM, .EXE and .BAT in that order. Nothing when there
// is no such DOS program.
std::optional<std::filesystem::path> FindDosProgram(std::string_view name);

// "C:\GAMES\KEEN.EXE": the DOS path of a host file or folder inside DOSBox,
// in the names DOSBox shows; nothing when it lies on no drive DOSBox mounts.
std::optional<std::string> DosboxPath(const std::filesystem::path& host);

// How DOSBox is started for one program, or what keeps it from starting.
struct DosboxCommand {
    std::string dosbox;                  // the host program
    std::vector<std::string> arguments;  // its command line
    std::string missing;                 // "" when it can start
};

// DOSBox for `program` (a host file) with `tail` after its name, in the
// current directory. Everything that can fail is looked at here, before
// DOSBox starts, for DOSBox itself says nothing back: that it is there,
// that it has a display, that the folder and the program lie on a drive it
// mounts, and that its names for them reach them and no entry of the same
// name beside them. The user's configuration (VTL_DOSBOX_CONF) serves
// without its [autoexec], so a menu it starts there does not run.
DosboxCommand DosboxCommandFor(const std::filesystem::path& program, std::string_view tail);

// Where DOSBox's own output goes while it runs one program, so that its
// banner and log lines never write over the suite's screen: dosbox.log in
// the user's state folder (XDG_STATE_HOME, else ~/.local/state) under
// vantrel, made afresh at each start and the user's alone; /dev/null when
// no such file can be kept. Where SDL draws DOSBox's window in the terminal
// itself (SDL_VIDEODRIVER caca or aalib), standard output stays the
// terminal, and only standard error goes to the log.
class DosboxLog {
  public:
    DosboxLog();
    ~DosboxLog();
    DosboxLog(const DosboxLog&) = delete;
    DosboxLog& operator=(const DosboxLog&) = delete;

    // DOSBox's standard output (-1: the terminal) and standard error.
    int Output() const { return inTerminal_ ? -1 : fd_; }
    int Errors() const { return fd_; }
    // Why DOSBox could not run the program, from its exit status and what it
    // logged ("Can't init SDL ..."); "" when it ran it. DOSBox 0.74 ends with
    // 0 even after its own fatal error, which it logs as "Exit to error:".
    std::string Failure(int status) const;
    // "What DOSBox said is in <file>", or why it was not kept.
    std::string Where() const;

  private:
    int fd_ = -1;
    std::string path_;  // "" when nothing is kept
    std::string why_;   // why nothing is kept
    bool inTerminal_ = false;  // SDL draws in the terminal
};

}  // namespace vtl::menu
