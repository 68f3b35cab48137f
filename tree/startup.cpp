#include "tree/startup.h"

#include <algorithm>
#include <optional>

#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/console/console.h"
#include "common/dos/files.h"
#include "common/dos/folder_lock.h"
#include "common/folder_in_use.h"
#include "common/invocation.h"
#include "common/location_record.h"
#include "common/profile.h"
#include "tree/browser.h"
#include "tree/builder.h"
#include "tree/tree_trap.h"

namespace vtl::tree {
namespace {

constexpr std::string_view kVersionWord = "VER";
constexpr std::string_view kRefusal = "THIS PROGRAM CANNOT BE CALLED FROM DOS";

// The border and the shadow background come from the profile; the rest of
// the tree's colours are fixed.
void ReadTreeColours(TreeState& state) {
    ColourScheme profile = ReadProfile();
    state.colours.border = profile.border;
    state.colours.shadowBackground = profile.background;
}

void Dispatch(TreeState& state) {
    if (state.mode == "BUILD") {
        RunBuilder(state);
        return;
    }
    bool browse = true;
    if (state.mode == "FLOC") {
    } else if (state.mode == "FLOC1") {
        state.singlePick = true;
    } else if (state.mode == "FLOC2") {
        state.programFilter = true;
    } else if (state.mode == "FLOC3") {
        state.singlePick = true;
        state.programFilter = true;
    } else {
        browse = false;
    }
    if (browse) RunBrowser(state);
    dos::CloseAll();
    UnderTreeTrap(state, [] { dos::Delete(kFileList); });
    UnderTreeTrap(state, [] { dos::Delete(kDirectoryList); });
}

}  // namespace

std::vector<std::string> CutTreeWords(std::string_view tail) {
    std::vector<std::string> words = CutWords(tail);
    words.resize(kMaxWords);
    return words;
}

int PageNumber(std::string_view word) {
    // Saturates instead of overflowing; no adapter has that many pages anyway.
    constexpr int kLimit = 32767;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') break;
        value = value > (kLimit - (c - '0')) / 10 ? kLimit : value * 10 + (c - '0');
    }
    return value;
}

int RunTree(TreeState& state, int argc, char** argv) {
    state.words = CutTreeWords(ReadCommandTail(argc, argv));
    const std::string& first = state.words[0];
    bool version = first == kVersionWord;
    if (version) {
        con::Clear();
        con::PrintLine(kBanner);
    }
    // Nothing is opened or deleted before this check.
    if (version || first != InvocationToken()) {
        con::SetColours(7, 0);
        con::Clear();
        con::Locate(1, 1);
        con::PrintLine(version ? kBanner : kRefusal);
        con::KeepOnLeaving(1);
        if (version) return status::kDone;
        con::Close();
        PointToManual("only the menu editor starts it (the token is missing or wrong)");
        return status::kFailed;
    }
    // Nothing is made or deleted without a terminal to go on with.
    con::RequireKeyboard();
    // Started by the editor, VTLTREE works under its hold of the folder; run
    // by hand while a program holds it, it changes nothing.
    if (std::optional<dos::FolderHolder> holder = dos::HoldDataFolder()) {
        return EndFolderInUse(*holder);
    }
    dos::ClearWorkFiles();
    ReadTreeColours(state);
    UnderTreeTrap(state, [] { dos::Delete(kLocationFile); });
    state.mode = state.words[1];
    // A page word past the adapter's last page is taken as the last page, and
    // the work page of the last page is the one below it: both always exist,
    // and the caller's own page is never drawn on.
    state.callerPage = std::min(PageNumber(state.words[2]), con::kPages - 1);
    state.workPage =
        state.callerPage + 1 < con::kPages ? state.callerPage + 1 : state.callerPage - 1;
    Dispatch(state);
    return status::kDone;
}

}  // namespace vtl::tree
