// vtlcheck: looks at a menu folder and reports, one line per finding, what
// the menu system would trip over; with --list it prints the folder's menus
// as text instead. It reads and never writes: no file of the folder is
// created, changed or locked.
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "check/findings.h"
#include "check/folder_check.h"
#include "check/item_places.h"
#include "check/pointer_check.h"
#include "check/record_check.h"
#include "common/base/error_code.h"
#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/base/text_tool.h"
#include "common/dos/drives.h"
#include "common/dos/files.h"
#include "common/dos/folder_lock.h"
#include "common/dos/naming_rule.h"
#include "common/folder_in_use.h"
#include "common/menu/menu_text.h"
#include "common/menu_record.h"
#include "common/pointer_file.h"

namespace vtl::check {
namespace {

// Names the program in its messages on standard error, and in the version line and manual
// reference that --help and --version print.
constexpr const char* kProgram = "vtlcheck";
// Its own meaning of status 1: findings, not a refusal.
constexpr int kHealthy = status::kDone;
// Besides findings, this is the answer when --list has no data file to print, and when the listing
// of a single file cannot be flushed.
constexpr int kProblems = status::kFailed;
constexpr int kBadUse = status::kBadUse;

// HelpText puts this text first and kSettings and kStatuses after it. Nothing ties it to
// ReadArguments, so an option added or renamed there has to be changed here by hand.
constexpr const char* kUsage =
    "Usage: vtlcheck [--list | --drives] [FOLDER]\n"
    "       vtlcheck --list DATAFILE\n"
    "Checks the menu folder FOLDER (the current directory when none is given) and\n"
    "reports, one line per finding, what the Vantrel menu system would trip over:\n"
    "a pointer file MENUNME.FIL that does not match MAINMENU.DAT, records flagged\n"
    "OI or OM, records marked deleted that wait for maintenance, paths and program\n"
    "files missing under the drive map, a partial last record, an editor holding\n"
    "the folder. A finding reads FILE:RECORD: TEXT, or FILE: TEXT. Nothing in the\n"
    "folder is changed.\n"
    "\n"
    "  --list     print the records of MAINMENU.DAT instead, or of DATAFILE (a\n"
    "             data file under any name, as a git diff driver hands it\n"
    "             over): one record a line in file order, its seven fields\n"
    "             (menu, item, file, path, level, CP, parameters) separated\n"
    "             by tabs; a field plain text cannot carry is quoted with\n"
    "             \\xHH escapes. vtlimport reads it back.\n"
    "  --drives   print the drive map the check uses, one drive a line (letter,\n"
    "             host folder, mount options, where it came from), the naming\n"
    "             rule in force and what a DOSBox configuration holds that the\n"
    "             map leaves out, and end\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n";

// HelpText writes the heading for these lines itself, so the text starts with the first setting.
constexpr const char* kSettings =
    "  VTL_DRIVE_C  the host folder of drive C: (VTL_DRIVE_D and so on for the\n"
    "               other letters); with no mapping, C: is FOLDER\n"
    "  VTL_DOSBOX_CONF  a DOSBox configuration whose [autoexec] mount lines give\n"
    "               the drives (a VTL_DRIVE_x wins for its letter)\n"
    "  VTL_NAMES    the naming rule, stable or dosbox (the names DOSBox shows);\n"
    "               dosbox when the drives come from a DOSBox configuration\n";

// Takes the place of the suite's own table in the help, which would explain status 1 as a refusal
// or failure instead of as findings.
constexpr const char* kStatuses =
    "Exit status:\n"
    "  0    the folder is healthy (with --list: the menus were listed)\n"
    "  1    problems were found (with --list: no data file to list)\n"
    "  2    bad use, or a drive map that cannot be used\n";

constexpr ProgramHelp kHelp = {kProgram, kUsage, kSettings, kStatuses};

// What the command line asked for. ReadArguments fills it, main decides from the folder which way
// to run, and Check reads the rest.
struct Request {
    bool list = false;
    bool drives = false;
    // Empty when no folder was given, which Check takes as the current directory. With --list it
    // may name a data file; main finds that out with stat before a folder is entered.
    std::string folder;
};

// Returns the exit status when the run ends here.
std::optional<int> ReadArguments(int argc, char** argv, Request& request) {
    // Goes false at "--", after which a word that starts with a dash is a folder name: "vtlcheck
    // -- --list" checks a folder called --list.
    bool options = true;
    // Kept apart from request.folder because an empty argument counts as a folder too: an empty
    // word followed by "menus" is refused as two folders.
    bool haveFolder = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Asked at each position and not just the first, so "vtlcheck --list --help" still prints
        // the help. Words are judged from left to right, so an unknown option standing before
        // --help is refused first.
        const std::string answer = options ? HelpWordAnswer(a, kHelp) : "";
        if (options && a == "--") {
            options = false;
        } else if (!answer.empty()) {
            std::fputs(answer.c_str(), stdout);
            return kHealthy;
        } else if (options && a == "--list") {
            request.list = true;
        } else if (options && a == "--drives") {
            request.drives = true;
        } else if (options && a.size() > 1 && a[0] == '-') {
            // A lone "-" does not come here, because the size test lets it pass as a folder name.
            return tool::BadUse(kProgram, "unrecognized option '" + std::string(a) + "'");
        } else if (haveFolder) {
            return tool::BadUse(kProgram, "one folder at a time ('" + request.folder + "' and '" +
                                              std::string(a) + "')");
        } else {
            request.folder = argv[i];
            haveFolder = true;
        }
    }
    // Tested after the loop, so the order of the two options does not matter and --help next to
    // both of them is still answered.
    if (request.list && request.drives) {
        return tool::BadUse(kProgram, "--list and --drives go one at a time");
    }
    return std::nullopt;
}

// The file's bytes, nothing when it is missing; a file that cannot be read
// is a finding.
std::optional<std::string> ReadFile(const char* name, Findings& findings) {
    // Asked before Exists, so that a link gives a finding, whatever Exists would say about the
    // place it leads to.
    if (dos::IsLink(name)) {
        findings.push_back({name, 0,
                            "is a link: the programs never read or write a menu file through "
                            "one and refuse it (error 75); put the file itself in its place"});
        return std::nullopt;
    }
    // A missing file is the one case that returns nothing without adding a finding. Check relies
    // on this to tell "not there" from "there but unusable".
    if (!dos::Exists(name)) return std::nullopt;
    try {
        return dos::ReadWholeFile(name);
    } catch (const ErrorCode& e) {
        // The error becomes a finding so that the rest of the folder is still checked. Exceptions
        // of other types pass through to the caller.
        findings.push_back({name, 0, "cannot be read (error " + std::to_string(e.code()) + ")"});
        return std::nullopt;
    }
}

// The drive map as the check uses it, and what it was made from.
int ShowDrives() {
    for (const dos::DriveMount& drive : dos::DriveMap()) {
        std::string line = std::string(1, drive.letter) + ": " + drive.root.string();
        for (const std::string& option : drive.options) line += " " + option;
        // A drive without an origin was not set up by a setting or a configuration; it is the
        // checked folder itself.
        line += drive.origin.empty() ? "  (the folder checked)" : "  (" + drive.origin + ")";
        std::printf("%s\n", line.c_str());
    }
    const std::string_view rule = dos::NamingRuleName(dos::Naming());
    // A string_view need not end in a NUL, so its length goes along as the precision, which printf
    // takes as an int.
    std::printf("names: %.*s\n", static_cast<int>(rule.size()), rule.data());
    for (const std::string& warning : dos::DriveMapWarnings()) {
        std::printf("left out: %s\n", warning.c_str());
    }
    // Mounts left out of the map do not change the status, since showing the map is all that was
    // asked.
    return kHealthy;
}

// The listing of a data file named by its host path.
int ListDataFile(const std::string& path) {
    const std::optional<std::string> data = tool::ReadInput(kProgram, path);
    if (!data) return kProblems;
    const std::string listing = MenuListing(*data);
    // Written by count, so the length comes from the string and not from the first NUL in it.
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return kHealthy;
}

// Names the menu files without a folder, so it has to run with the checked folder as the current
// directory; main calls it through RunInFolder for that.
int Check(const Request& request) {
    // Stands before the first read, so the drive map can be shown for a folder without a menu
    // file.
    if (request.drives) return ShowDrives();
    Findings findings;
    const std::optional<std::string> data = ReadFile(kMenuDataFile, findings);
    if (request.list) {
        // In list mode the findings go to standard error, which keeps standard output free for the
        // listing alone.
        if (!data) {
            for (const Finding& f : findings) {
                std::fprintf(stderr, "%s: %s\n", kProgram, FindingLine(f).c_str());
            }
            // ReadFile adds a finding for a link and for a failed read, so an empty list here
            // means that the file is missing.
            if (findings.empty()) std::fprintf(stderr, "%s: no %s here\n", kProgram, kMenuDataFile);
            return kProblems;
        }
        const std::string listing = MenuListing(*data);
        std::fwrite(listing.data(), 1, listing.size(), stdout);
        return kHealthy;
    }

    // A holder is a finding and not a refusal: the checks below still run. A listing has returned
    // before this point and does not mention the holder.
    if (std::optional<dos::FolderHolder> holder = dos::DataFolderHolder()) {
        findings.push_back({kMenuDataFile, 0,
                            "held by " + HolderWords(*holder) +
                                ": a program of the suite is at work in the folder, and what "
                                "is reported may change as it works"});
    }
    // Taken before CheckFolder appends to the list, so it tells whether the steps above, which
    // report on the data file alone, found something.
    const bool dataSaid = !findings.empty();
    const bool listed =
        CheckFolder(request.folder.empty() ? "." : request.folder, data.has_value(), findings);
    // The record, place and pointer checks all work from the data file's bytes, so without them
    // the folder check is the last one to run.
    if (data) {
        CheckRecords(*data, findings);
        CheckItemPlaces(*data, findings);
        // A linked pointer file is its own finding, not a missing one.
        const bool pointerLinked = dos::IsLink(kPointerFile);
        const std::optional<std::string> pointer = ReadFile(kPointerFile, findings);
        if (!pointerLinked) CheckPointerFile(*data, pointer, findings);
    } else if (!dataSaid && listed) {
        // Added only when nothing was said about the data file above and CheckFolder returned
        // true, so that one cause does not give two findings.
        findings.push_back({kMenuDataFile, 0, "not found: the folder holds no menus"});
    }
    SortFindings(findings);
    for (const Finding& f : findings) std::printf("%s\n", FindingLine(f).c_str());
    return findings.empty() ? kHealthy : kProblems;
}

}  // namespace
}  // namespace vtl::check

// Settles three cases in turn: a run that ends at its arguments, a path that exists but is no
// folder, and the run inside a folder.
int main(int argc, char** argv) {
    using namespace vtl::check;
    Request request;
    if (std::optional<int> status = ReadArguments(argc, argv, request)) return *status;
    struct stat st {};
    if (!request.folder.empty() && stat(request.folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        // A path that does not exist is not caught here and goes on to RunInFolder. For an
        // existing file, "vtlcheck MAINMENU.DAT" ends with status 2, while the same path after
        // --list is printed.
        if (!request.list) {
            std::fprintf(stderr, "%s: %s is no folder (--list also takes a data file)\n", kProgram,
                         request.folder.c_str());
            return kBadUse;
        }
        const int status = ListDataFile(request.folder);
        // The listing can still sit in the output buffer here, so a full disk may show only at the
        // flush. Without this test a listing cut short could end with status 0.
        return std::fflush(stdout) != 0 ? kProblems : status;
    }
    return vtl::tool::RunInFolder(kProgram, request.folder, [&] { return Check(request); });
}
