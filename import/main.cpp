// vtlimport: makes a menu folder's MAINMENU.DAT hold the records of a text in
// the form vtlcheck --list prints, then rebuilds MENUNME.FIL as VTLFM does.
// The text is checked whole before anything changes; with a problem, or
// while another program holds the folder, nothing is written.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/base/error_code.h"
#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/base/text_tool.h"
#include "common/dos/files.h"
#include "common/dos/folder_lock.h"
#include "common/folder_in_use.h"
#include "common/menu/menu_file_replace.h"
#include "common/menu/menu_text.h"
#include "common/menu/pointer_build.h"
#include "common/menu_record.h"
#include "common/pointer_file.h"
#include "import/dry_run.h"
#include "import/import_plan.h"

namespace vtl::import {
namespace {

constexpr const char* kProgram = "vtlimport";
constexpr int kDone = status::kDone;
// Its own meaning of status 1: problems in the text, or the folder held.
constexpr int kProblems = status::kFailed;
constexpr int kBadUse = status::kBadUse;
constexpr const char* kStandardInput = "-";
// How the problems of standard input name their file.
constexpr const char* kStandardInputName = "<stdin>";

constexpr const char* kUsage =
    "Usage: vtlimport [--dry-run] [FOLDER] FILE\n"
    "Makes MAINMENU.DAT of the menu folder FOLDER (the current directory when\n"
    "none is given) hold the records of FILE (- for standard input), in their\n"
    "order, and rebuilds MENUNME.FIL from them as VTLFM does. FILE is text as\n"
    "vtlcheck --list prints it: one record a line, its seven fields (menu, item,\n"
    "file, path, level, CP, parameters) separated by tabs.\n"
    "The old files become MAINMENU.BAK and MENUNME.BAK; a file that would stay\n"
    "as it is is left alone. FILE is checked whole first: every problem is\n"
    "reported as FILE:LINE: TEXT, and with any problem nothing is written. While\n"
    "another program of the suite holds the folder nothing is written either.\n"
    "\n"
    "  --dry-run  print what would change and change nothing\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n";

constexpr const char* kSettings =
    "  VTL_DRIVE_C  the host folder of drive C: (VTL_DRIVE_D and so on for the\n"
    "               other letters); with no mapping, C: is FOLDER\n";

constexpr const char* kStatuses =
    "Exit status:\n"
    "  0    done (with --dry-run: the changes were listed)\n"
    "  1    problems were found in FILE, or the folder is held: nothing written\n"
    "  2    bad use\n";

constexpr ProgramHelp kHelp = {kProgram, kUsage, kSettings, kStatuses};

// What the command line asks for. An empty folder means that none was named.
struct Request {
    bool dryRun = false;
    std::string folder;
    std::string file;
};

// Returns the exit status when the run ends here.
std::optional<int> ReadArguments(int argc, char** argv, Request& request) {
    // Turned off by "--", after which each word is a name, even one that starts with a dash or
    // reads "--help".
    bool options = true;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const std::string answer = options ? HelpWordAnswer(a, kHelp) : "";
        if (options && a == "--") {
            options = false;
        } else if (!answer.empty()) {
            // Words are taken in order, so a help word ends the run at once, but a bad option
            // standing before it is reported instead.
            std::fputs(answer.c_str(), stdout);
            return kDone;
        } else if (options && a == "--dry-run") {
            request.dryRun = true;
        } else if (options && a.size() > 1 && a[0] == '-') {
            // The length test lets a lone "-" through to the names, where it stands for standard
            // input.
            return tool::BadUse(kProgram, "unrecognized option '" + std::string(a) + "'");
        } else {
            names.emplace_back(a);
        }
    }
    if (names.empty()) return tool::BadUse(kProgram, "no FILE to import");
    if (names.size() > 2) {
        return tool::BadUse(kProgram, "one folder and one file ('" + names[2] + "' is more)");
    }
    // The file is the last name in both forms: one name is the file alone, two are the folder and
    // then the file.
    request.file = names.back();
    if (names.size() == 2) request.folder = names[0];
    return std::nullopt;
}

// Keeps a missing file apart from an empty one: the plan counts a missing file as a change even
// when the new bytes are none.
std::optional<std::string> ReadIfThere(const char* name) {
    if (!dos::Exists(name)) return std::nullopt;
    return dos::ReadWholeFile(name);
}

// What the flagging did, as VTLFM would have told it.
void TellFlags(const ImportPlan& plan) {
    for (const OverflowMenu& menu : plan.overflowMenus) {
        std::fprintf(stderr,
                     "%s: menu %s has %lld items: those past the 100th are flagged OI, as VTLFM "
                     "flags them\n",
                     kProgram, ShownField(0, menu.name).c_str(),
                     static_cast<long long>(menu.items));
    }
    // Only the fact is told here, since the plan keeps a yes or no for this case and no list of
    // the menus.
    if (plan.tooManyMenus) {
        std::fprintf(stderr,
                     "%s: more than 20 menus: the items of those past the 20th are flagged OM, as "
                     "VTLFM flags them\n",
                     kProgram);
    }
}

// Does the import for a text already found free of problems. The order matters: hold the folder,
// read the old files, plan, check both replacements, then make them.
int Import(const Request& request, const MenuText& text, const std::string& fileName) {
    // A dry run only asks who holds the folder, while a real one tries to take it; in both cases a
    // value names the other holder.
    std::optional<dos::FolderHolder> holder =
        request.dryRun ? dos::DataFolderHolder() : dos::HoldDataFolder();
    if (holder && !request.dryRun) {
        std::fprintf(stderr,
                     "%s: the folder is held by %s: a program of the suite is at "
                     "work in it; nothing was changed\n",
                     kProgram, HolderWords(*holder).c_str());
        return kProblems;
    }
    // Done only after the folder is held, and left out of a dry run, which must change nothing.
    if (!request.dryRun) dos::ClearWorkFiles();

    // The old files are read after the hold is taken, so the plan compares with what stands there
    // while other programs of the suite are kept out.
    const ImportPlan plan = PlanImport(text, ReadIfThere(kMenuDataFile), ReadIfThere(kPointerFile));
    if (request.dryRun) {
        const std::string report = DryRunReport(plan, text, fileName);
        // Written by length and not as a format, so a percent sign in a menu name comes out as it
        // is.
        std::fwrite(report.data(), 1, report.size(), stdout);
        // A held folder does not stop a dry run; it only adds this note, and the status stays 0.
        if (holder) {
            std::printf(
                "the folder is held by %s now: an import would be refused until it "
                "ends\n",
                HolderWords(*holder).c_str());
        }
        return kDone;
    }

    // Both replacements are checked before the first is made.
    if (plan.DataChanges()) dos::CheckReplaceFile(kMenuDataFile, kMenuDataBackup);
    // Each file is checked only if it will be replaced, so trouble with a file that stays as it is
    // cannot stop the run.
    if (plan.PointerChanges()) dos::CheckReplaceFile(kPointerFile, kPointerBackup);
    // Declared before the replacements so that its end comes after both of them, also when one of
    // them leaves by an exception.
    dos::FolderFlushAtEnd flush;
    // Data and pointer file are judged separately: with the same records but an outdated pointer
    // file, only the second line acts and the data file keeps its old backup.
    if (plan.DataChanges()) ReplaceMenuFile(kMenuDataFile, plan.data, kMenuDataBackup);
    if (plan.PointerChanges()) ReplacePointerFile(plan.pointer);
    // Told last, so that these messages speak of flags already written; a dry run lists them
    // record by record in its report instead.
    TellFlags(plan);
    return kDone;
}

}  // namespace
}  // namespace vtl::import

// Goes from the arguments to the text, then to its problems, and only then into the folder, so bad
// use or a faulty text ends the run before any menu file is touched.
int main(int argc, char** argv) {
    using namespace vtl::import;
    Request request;
    if (std::optional<int> status = ReadArguments(argc, argv, request)) return *status;
    // Read before the folder is entered, so a relative FILE is looked up from the starting
    // directory: with "menus list.txt" it is list.txt beside menus, not inside it.
    const std::optional<std::string> text =
        vtl::tool::ReadInput(kProgram, request.file, request.file == kStandardInput);
    if (!text) return kBadUse;
    const std::string fileName = request.file == kStandardInput ? kStandardInputName : request.file;

    const vtl::MenuText menus = vtl::ReadMenuText(*text);
    // All problems are printed before the run ends, so the user can correct the text in one go.
    for (const vtl::TextProblem& p : menus.problems) {
        std::fprintf(stderr, "%s:%lld: %s\n", fileName.c_str(), static_cast<long long>(p.line),
                     p.text.c_str());
    }
    if (!menus.problems.empty()) return kProblems;

    // The function borrows the request, the records and the name by reference; they live in main
    // until this call has returned its exit status.
    return vtl::tool::RunInFolder(kProgram, request.folder,
                                  [&] { return Import(request, menus, fileName); });
}
