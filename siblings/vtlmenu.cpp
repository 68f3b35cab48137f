// Stand-in for the Vantrel main menu: a small menu program over the files the
// suite maintains, and the way back into the editor.
//
// The menus screen lists the menus of MENUNME.FIL (records 2 on, at most 20)
// in the colours of VTLMENU.PRO, lettered A to U without E, for E starts the
// editor: PASS.IT is left in the current directory and VTLEDIT takes this
// program's place. Esc ends, leaving the screen cleared in 7 on 0.
//
// The user's security level is the setting VTL_LEVEL (0 to 100, default 100).
// A menu whose lowest level is above it is not listed, nor is an item whose
// level is above it.
//
// A menu opens on its items: its records of MAINMENU.DAT in file order, at
// most 100, without those flagged "OI" or "OM", those marked deleted and
// those carrying the new-item name; lettered A to Z, 26 to a page. Letters,
// Enter on the bar, arrows, Home, End, PgUp and PgDn choose; Esc goes back.
//
// A chosen item runs in its drive and directory: the program its file name
// names, found as the suite's command interpreter finds a program (a host
// executable too, with or without a DOS extension), started without a shell.
// Its parameters reach it as separate words: blanks part them, quotes hold
// words together, nothing is expanded. A DOS program (a .COM or .BAT, a
// file that starts as MZ programs do) runs inside DOSBox instead, with the
// parameters as typed at DOSBox's prompt (siblings/dosbox_start.h). A .BAS
// file runs as "<basic> <file> <parameters>" when VTL_BASIC names a host
// interpreter (a program name or a host path), else inside DOSBox under the
// DOS interpreter VTL_DOS_BASIC (default GWBASIC). A program that cannot be
// started is said on the screen, naming what is missing. A "C"
// item first asks for parameters, which follow the record's own; Esc there
// runs nothing. A "P" item waits for a key when its program ends, as does an
// item whose program or directory is not there. The menu then returns to the
// directory it started in, reads the files again and redraws.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "common/base/error_code.h"
#include "common/base/exit_status.h"
#include "common/base/program_words.h"
#include "common/base/suite_settings.h"
#include "common/console/console.h"
#include "common/dos/drives.h"
#include "common/invocation.h"
#include "common/profile.h"
#include "siblings/vtlmenu_screens.h"
#include "siblings/vtlmenu_state.h"

namespace {

constexpr const char* kProgram = "vtlmenu";
constexpr const char* kLevelSetting = "VTL_LEVEL";
constexpr const char* kBasicSetting = "VTL_BASIC";
constexpr const char* kDosBasicSetting = "VTL_DOS_BASIC";
constexpr const char* kDefaultDosBasic = "GWBASIC";
constexpr int kHighestLevel = 100;

constexpr vtl::ProgramHelp kHelp = {
    kProgram,
    "Usage: vtlmenu\n"
    "A stand-in for the Vantrel main menu: lists the menus of the current\n"
    "directory and runs their items; E starts the menu editor vtledit, Esc ends.\n",
    "  VTL_LEVEL     the user's security level, 0 to 100 (default 100)\n"
    "  VTL_BASIC     the host program or path that runs .BAS items (none: they\n"
    "                run in DOSBox)\n"
    "  VTL_DOS_BASIC the DOS interpreter of .BAS items in DOSBox (default GWBASIC)\n"
    "  VTL_DOSBOX    the DOSBox that runs DOS programs (default dosbox)\n"
    "  VTL_DOSBOX_CONF  the DOSBox configuration: its drives, and its settings\n"
    "                for DOS programs\n"
    "  VTL_DRIVE_C   the host folder of drive C: (VTL_DRIVE_D and so on)\n"};

bool ReadLevel(int& level) {
    const char* text = std::getenv(kLevelSetting);
    if (text == nullptr) return true;
    std::string_view value(text);
    if (value.empty() || value.size() > 3) return false;
    int n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n > kHighestLevel) return false;
    level = n;
    return true;
}

// A host program name, found as the command interpreter finds one, or a
// host path (blanks allowed), made absolute here: items run in other
// directories. Unset or empty: none.
bool ReadBasic(std::optional<std::string>& basic) {
    const char* text = std::getenv(kBasicSetting);
    if (!text || !*text) return true;
    basic = text;
    if (basic->find('/') != std::string::npos) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(*basic, ec);
        if (ec) return false;
        basic = absolute.string();
    }
    return true;
}

// A host path in VTL_DOSBOX is taken from the start directory, as typed
// there, though DOSBox starts from an item's folder.
void FixDosboxPath() {
    const char* text = std::getenv("VTL_DOSBOX");
    if (!text || std::string_view(text).find('/') == std::string_view::npos) return;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(text, ec);
    if (!ec) vtl::suite::SetDerived("VTL_DOSBOX", absolute.native());
}

// A DOS program name, with a drive and folder or without.
bool ReadDosBasic(std::string& dosBasic) {
    const char* text = std::getenv(kDosBasicSetting);
    dosBasic = text ? text : kDefaultDosBasic;
    return !dosBasic.empty() && dosBasic.find_first_of(" \t/") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vtl;
    AnswerHelpWords(argc, argv, kHelp);
    menu::MenuState state;
    if (!ReadLevel(state.userLevel)) {
        std::fprintf(stderr, "%s: %s must be a whole number from 0 to %d\n", kProgram,
                     kLevelSetting, kHighestLevel);
        return status::kBadUse;
    }
    if (!ReadBasic(state.basic)) {
        std::fprintf(stderr, "%s: %s must name a program or a host path\n", kProgram,
                     kBasicSetting);
        return status::kBadUse;
    }
    FixDosboxPath();
    if (!ReadDosBasic(state.dosBasic)) {
        std::fprintf(stderr, "%s: %s must name one DOS program (C:\\BASIC\\GWBASIC.EXE)\n",
                     kProgram, kDosBasicSetting);
        return status::kBadUse;
    }
    try {
        // Without a terminal it ends before the profile is made.
        con::RequireKeyboard();
        state.colours = ReadProfile();
        state.startPath = dos::CurrentPath();
        con::SetTextMode(0, 0);
        menu::MenusScreen(state);
        // The editor was not started: the marker it was handed goes. Every
        // item has come back to the start directory, where the marker is.
        RemoveMarkerFile();
        // The terminal is left clean.
        con::SetColours(7, 0, 0);
        con::Clear();
        con::Locate(1, 1, 1);
        return status::kDone;
    } catch (const ErrorCode& e) {
        con::Close();
        std::fprintf(stderr, "%s: error %d\n", kProgram, e.code());
    } catch (const std::bad_alloc&) {
        con::Close();
        std::fprintf(stderr, "%s: out of memory\n", kProgram);
    }
    return status::kFailed;
}
