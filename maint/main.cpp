// VTLFM, the maintenance program: removes deleted records and whole menus,
// rebuilds the pointer file, sorts a menu's items. main is the error trap:
// whatever fails ends the run through the fatal trap line.
#include <new>

#include "common/base/error_code.h"
#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/console/console.h"
#include "common/dos/files.h"
#include "common/dos/folder_lock.h"
#include "common/error_trap.h"
#include "common/folder_in_use.h"
#include "common/invocation.h"
#include "common/menu_record.h"
#include "common/profile.h"
#include "maint/compaction.h"
#include "maint/maint_state.h"
#include "maint/overflow_flagging.h"
#include "maint/pointer_build.h"
#include "maint/sort.h"

namespace vtl::maint {
namespace {

constexpr std::string_view kFlagOn = "1";

constexpr ProgramHelp kHelp = {
    "vtlfm",
    "Usage: vtlfm TOKEN MODE REMOVE SORT POINTER NAME   maintain the menu files\n"
    "       vtlfm VER                                   show the version banner\n"
    "The maintenance program of the Vantrel menu system: removes deleted items\n"
    "and menus from MAINMENU.DAT, rebuilds MENUNME.FIL, sorts a menu's items.\n"
    "The menu editor vtledit starts it, with the token first; started any\n"
    "other way it refuses.\n",
    "  VTL_TOKEN     the token: 8 capital letters or digits\n"
    "  VTL_DRIVE_C   the host folder of drive C: (VTL_DRIVE_D and so on)\n"};

// Thrown for a mode word that is neither FM nor DM; nothing is touched yet.
struct InvalidCommand {};

enum class CommandLine { kWork, kVersionShown, kRefused };

CommandLine CheckCommandLine(MaintState& state, int argc, char** argv) {
    state.location = "CCL";
    state.words = CutWords(ReadCommandTail(argc, argv), 6);
    if (state.words[0] == "VER") {
        con::Clear();
        con::Print(kBanner);
        con::KeepOnLeaving(1);
        return CommandLine::kVersionShown;
    }
    if (state.words[0] == InvocationToken()) return CommandLine::kWork;
    con::SetTextMode(0, 0);
    con::Clear();
    con::Print(kRefusal);
    con::KeepOnLeaving(1);
    return CommandLine::kRefused;
}

// Returns the exit status, the error trap's aside.
int Run(MaintState& state, int argc, char** argv) {
    state.location = "PRO";
    state.colours = ReadProfile();
    switch (CheckCommandLine(state, argc, argv)) {
        case CommandLine::kWork:
            break;
        case CommandLine::kVersionShown:
            return status::kDone;
        case CommandLine::kRefused:
            con::Close();
            PointToManual("only the menu editor starts it (the token is missing or wrong)");
            return status::kFailed;
    }
    // Started by the editor, VTLFM works under its hold of the folder; run
    // by anyone else while a program holds it, it changes nothing.
    if (std::optional<dos::FolderHolder> holder = dos::HoldDataFolder()) {
        return EndFolderInUse(*holder);
    }
    dos::ClearWorkFiles();
    // The data file, the pointer file and their backups are flushed as each
    // is replaced; the folder's entries once, when the jobs are done.
    dos::FolderFlushAtEnd flush;

    state.location = "GF";
    state.removeFlag = state.words[2] == kFlagOn;
    state.sortFlag = state.words[3] == kFlagOn;
    state.pointerFlag = state.words[4] == kFlagOn;
    state.menuName = DecodeName(state.words[5]);

    const ColourScheme& c = state.colours;
    con::SetColours(c.background, c.text, c.border);

    {
        // The files the compaction and the pointer build replace reach the
        // disk together, and go in place when the pointer file is written.
        dos::ReplacementsTogether together;
        if (state.ModeWord() == "DM") {
            state.dmMode = true;
            RemoveDeletedItems(state);
        } else if (state.ModeWord() != "FM") {
            throw InvalidCommand{};
        }

        if (state.pointerFlag || state.removeFlag) {
            if (state.removeFlag) {
                dos::CloseAll();
                RemoveDeletedItems(state);
            }
            BuildPointerFile(state);
        }
        dos::FinishReplacements();
    }

    if (state.sortFlag && state.menuName != kWholeFileName) {
        dos::CloseAll();
        const MenuRecordScan found = ScanItems(state);
        SortItems(state, found);
    }
    dos::CloseAll();
    return status::kDone;
}

}  // namespace
}  // namespace vtl::maint

int main(int argc, char** argv) {
    using namespace vtl;
    // Before the profile is read: these two words make no file.
    AnswerHelpWords(argc, argv, maint::kHelp);
    maint::MaintState state;
    auto trap = [&state](std::string_view location, int code) {
        MaintenanceFatalTrap(location, code, state.ModeWord(), state.FlagWords(), state.menuName);
    };
    int ended = status::kFailed;
    try {
        ended = maint::Run(state, argc, argv);
    } catch (const maint::InvalidCommand&) {
        trap("INVALID COMMAND", 0);
        ended = status::kBadUse;
    } catch (const ErrorCode& e) {
        trap(state.location, e.code());
    } catch (const std::bad_alloc&) {
        trap(state.location, err::kOutOfMemory);
    } catch (const std::exception&) {
        trap(state.location, err::kIllegalCall);
    }
    con::Close();
    return ended;
}
