// VTLFM, the maintenance program: removes deleted records and whole menus,
// rebuilds the pointer file, sorts a menu's items. main is the error trap:
// whatever fails ends the run through the fatal trap line.
#include <new>

#include "common/base/error_code.h"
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

// Thrown for a mode word that is neither FM nor DM; nothing is touched yet.
struct InvalidCommand {};

// Returns false when the run ends here (banner or refusal).
bool CheckCommandLine(MaintState& state, int argc, char** argv) {
    state.location = "CCL";
    state.words = CutWords(ReadCommandTail(argc, argv), 6);
    if (state.words[0] == "VER") {
        con::Clear();
        con::Print(kBanner);
        return false;
    }
    if (state.words[0] == InvocationToken()) return true;
    con::SetTextMode(0, 0);
    con::Clear();
    con::Print(kRefusal);
    return false;
}

void Run(MaintState& state, int argc, char** argv) {
    state.location = "PRO";
    state.colours = ReadProfile();
    if (!CheckCommandLine(state, argc, argv)) return;
    // Started by the editor, VTLFM works under its hold of the folder; run
    // by anyone else while a program holds it, it changes nothing.
    if (std::optional<dos::FolderHolder> holder = dos::HoldDataFolder()) {
        con::SetTextMode(0, 0);
        ShowFolderInUse(*holder);
        return;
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

    if (state.sortFlag && state.menuName != kWholeFileName) {
        dos::CloseAll();
        const std::vector<std::int64_t> index = ScanItems(state);
        SortItems(state, index);
    }
    dos::CloseAll();
}

}  // namespace
}  // namespace vtl::maint

int main(int argc, char** argv) {
    using namespace vtl;
    maint::MaintState state;
    auto trap = [&state](std::string_view location, int code) {
        MaintenanceFatalTrap(location, code, state.ModeWord(), state.FlagWords(), state.menuName);
    };
    try {
        maint::Run(state, argc, argv);
    } catch (const maint::InvalidCommand&) {
        trap("INVALID COMMAND", 0);
    } catch (const ErrorCode& e) {
        trap(state.location, e.code());
    } catch (const std::bad_alloc&) {
        trap(state.location, err::kOutOfMemory);
    } catch (const std::exception&) {
        trap(state.location, err::kIllegalCall);
    }
    con::Close();
    return 0;
}
