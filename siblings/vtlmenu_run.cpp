// An item runs as DOS ran it from a menu: in the item's drive and directory,
// on a cleared screen, the program found by its file name as the command
// interpreter finds it (never through a shell), a .BAS program under the
// BASIC interpreter. Its parameters reach it as separate words.
#include "siblings/vtlmenu_run.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "common/console/scan_codes.h"
#include "common/console/tones.h"
#include "common/dos/command.h"
#include "common/dos/drives.h"
#include "common/item_place.h"
#include "siblings/dosbox_start.h"
#include "siblings/parameter_words.h"
#include "siblings/vtlmenu_draw.h"

namespace vtl::menu {
namespace {

constexpr std::string_view kParametersPrompt = "Parameters: ";
constexpr std::string_view kEntryHelp[] = {"Enter - run", "Esc - do not run"};
constexpr std::string_view kPausePrompt = "Press any key to return to the menu";
constexpr std::string_view kNoProgram = "This item names no program.";
constexpr std::string_view kInvalidDirectory = "Invalid directory";
constexpr std::string_view kInvalidDrive = "Invalid drive";
constexpr std::string_view kDriveNotReady = "Drive not ready";
constexpr std::string_view kCannotStart = "Cannot start ";
constexpr std::string_view kDosboxCouldNotRun = "DOSBox could not run ";
constexpr int kEntryColumn = 15;
// A DOS command line holds 127 characters; this leaves room for the rest.
constexpr std::size_t kEntryWidth = 60;
constexpr int kPauseRow = 25;

// The parameters typed for a "C" item; nothing when the user lets it be.
std::optional<std::string> EnterParameters(MenuState& state) {
    con::Locate(kStatusRow, 1);
    UseText(state);
    con::PrintBlanks(con::kColumns);
    con::Locate(kHelpRow, 1);
    con::PrintBlanks(con::kColumns);
    DrawHelp(state, {std::begin(kEntryHelp), std::end(kEntryHelp)});
    con::Locate(kStatusRow, 3);
    UseText(state);
    con::Print(kParametersPrompt);
    std::string typed;
    for (;;) {
        con::Locate(kStatusRow, kEntryColumn);
        UseReverse(state);
        con::Print(typed);
        con::PrintBlanks(static_cast<int>(kEntryWidth - typed.size()));
        con::Locate(kStatusRow, kEntryColumn + static_cast<int>(typed.size()), 1);
        const con::Key key = con::WaitKey();
        if (key == con::keys::kEnter) break;
        if (key == con::keys::kEsc) {
            con::Locate(std::nullopt, std::nullopt, 0);
            return std::nullopt;
        }
        if (key == con::keys::kBackspace && !typed.empty()) {
            typed.pop_back();
        } else if (key.Printable() && typed.size() < kEntryWidth) {
            typed += key.Char();
        } else {
            con::Signal(con::tones::kRefusedEdit);
        }
    }
    con::Locate(std::nullopt, std::nullopt, 0);
    return typed;
}

std::string_view DirectoryMessage(int code) {
    if (code == err::kPathNotFound) return kInvalidDirectory;
    if (code == err::kDiskNotReady) return kDriveNotReady;
    return kInvalidDrive;
}

void WaitForReturn() {
    con::Locate(kPauseRow, 1);
    con::Print(kPausePrompt);
    con::WaitKey();
}

// A program that cannot be started: what it is and what is missing, on the
// cleared screen, until a key.
void SayCannotStart(std::string_view program, std::string_view missing) {
    con::PrintLine(std::string(kCannotStart) + std::string(program) + ":");
    con::PrintLine(missing);
    con::Signal(con::tones::kAttention);
    WaitForReturn();
}

// DOSBox ended without running the program: what it said of it and where
// the rest of what it said is, on the menu's screen, until a key.
void SayDosboxFailed(std::string_view program, std::string_view failure, const DosboxLog& log) {
    con::PrintLine(std::string(kDosboxCouldNotRun) + std::string(program) + ":");
    con::PrintLine(failure);
    con::PrintLine(log.Where());
    con::Signal(con::tones::kAttention);
    WaitForReturn();
}

// Back to where the program started, and the item's drive to the directory
// it had, as DOS keeps one current directory per drive.
void ReturnTo(const std::string& startPath, char itemDrive, const std::string& itemDriveDirectory) {
    if (itemDrive != startPath[0]) {
        try {
            dos::ChangeDirectory(std::string(1, itemDrive) + ":" + itemDriveDirectory);
        } catch (const ErrorCode&) {
            // The program took that directory away: the drive stays where it is.
        }
    }
    dos::ChangeDrive(startPath[0]);
    dos::ChangeDirectory(startPath);
}

// The text after the program's name at DOSBox's prompt: the record's
// parameters and those typed, as they stand, up to a line end or NUL.
std::string PromptTail(std::string_view fixed, const std::optional<std::string>& typed) {
    std::string tail(fixed);
    if (typed && !typed->empty()) tail += (tail.empty() ? "" : " ") + *typed;
    return tail.substr(0, tail.find_first_of(std::string_view("\0\r\n", 3)));
}

// The host file a DOS name of the current directory reaches, when it is one.
std::optional<std::filesystem::path> ExistingFile(const std::string& dosName) {
    try {
        std::filesystem::path host = dos::HostPath(dosName);
        std::error_code ec;
        if (std::filesystem::is_regular_file(host, ec)) return host;
    } catch (const ErrorCode&) {
        // No DOS name, or no drive or folder for it.
    }
    return std::nullopt;
}

// What an item starts: a host program with its words, or DOSBox.
struct Start {
    std::string program;  // the host program; "" when none was found
    std::vector<std::string> arguments;
    std::string missing;  // why it cannot start ("" when it can)
    bool dos = false;     // DOSBox runs it
};

Start InDosbox(const std::filesystem::path& program, std::string_view tail) {
    DosboxCommand command = DosboxCommandFor(program, tail);
    return {command.dosbox, command.arguments, command.missing, true};
}

// A .BAS file under the host interpreter VTL_BASIC names, else inside
// DOSBox under the DOS one.
Start BasicStart(const MenuState& state, const std::string& file, std::vector<std::string> words,
                 const std::string& tail) {
    if (state.basic) {
        std::string interpreter = dos::FindHostProgram(*state.basic);
        if (interpreter.empty()) {
            return {"", {}, "the BASIC interpreter " + *state.basic + " (VTL_BASIC) is not there"};
        }
        words.insert(words.begin(), file);
        return {interpreter, words, ""};
    }
    std::optional<std::filesystem::path> source = ExistingFile(file);
    if (!source) return {"", {}, file + " is not in " + dos::CurrentPath()};
    std::optional<std::filesystem::path> interpreter = FindDosProgram(state.dosBasic);
    if (!interpreter) {
        return {"",
                {},
                "the DOS BASIC interpreter " + state.dosBasic + " (VTL_DOS_BASIC) is not in " +
                    dos::CurrentPath()};
    }
    // The program file goes by the name DOSBox shows for it in its folder.
    std::optional<std::string> name = DosboxPath(*source);
    if (!name) return {"", {}, source->string() + " is on no drive DOSBox mounts"};
    name->erase(0, name->find_last_of('\\') + 1);
    return InDosbox(*interpreter, *name + (tail.empty() ? "" : " " + tail));
}

// The item's program: a DOS program of its folder runs in DOSBox, a host
// program as it is; one found elsewhere that is a DOS program runs in DOSBox
// too.
Start ProgramStart(const std::string& file, const std::vector<std::string>& words,
                   const std::string& tail) {
    if (std::optional<std::filesystem::path> dosProgram = FindDosProgram(file)) {
        return InDosbox(*dosProgram, tail);
    }
    std::string host = dos::FindProgram(file);
    if (!host.empty() && IsDosProgram(host)) return InDosbox(host, tail);
    return {host, words, ""};
}

}  // namespace

void RunItem(MenuState& state, const MenuRecord& item) {
    std::string file(TrimRight(item.File()));
    if (file.empty()) {
        state.status = kNoProgram;
        con::Signal(con::tones::kAttention);
        return;
    }
    std::vector<std::string> words = ParameterWords(TrimRight(item.Command()));
    std::optional<std::string> typed;
    if (item.Cp()[0] == 'C') {
        typed = EnterParameters(state);
        if (!typed) return;
        for (std::string& w : ParameterWords(*typed)) words.push_back(std::move(w));
    }
    const std::string tail = PromptTail(TrimRight(item.Command()), typed);
    bool pause = item.Cp()[1] == 'P';

    // The program gets the screen as DOS leaves it: cleared, cursor on.
    con::SetColours(7, 0, 0);
    con::Clear();
    con::Locate(1, 1, 1);

    std::string path(TrimRight(item.Path()));
    char itemDrive = ItemDrive(path);
    std::string itemDriveDirectory =
        dos::DriveExists(itemDrive) ? dos::CurrentDirectory(itemDrive) : "\\";
    try {
        ChangeToItemDirectory(path);
    } catch (const ErrorCode& e) {
        con::PrintLine(DirectoryMessage(e.code()));
        // A drive DOSBox has as a disk image: the line of the configuration.
        if (std::string why = dos::DriveLeftOut(itemDrive); !why.empty()) con::PrintLine(why);
        con::Signal(con::tones::kDriveError);
        WaitForReturn();
        dos::ChangeDrive(state.startPath[0]);
        dos::ChangeDirectory(state.startPath);
        return;
    }

    Start start = IsBasicProgram(file) ? BasicStart(state, file, words, tail)
                                       : ProgramStart(file, words, tail);
    if (!start.missing.empty()) {
        SayCannotStart(file, start.missing);
        ReturnTo(state.startPath, itemDrive, itemDriveDirectory);
        return;
    }
    bool missing = start.program.empty();
    // DOSBox's own output goes to its log, never over the screen.
    std::optional<DosboxLog> log;
    if (start.dos) log.emplace();
    std::string failure;

    // The item's program is the user's, like a shell: the terminal is its
    // own while it runs, and shows the menu again after.
    con::BeforeChild(true);
    if (missing) {
        dos::RunProgram(file, words);
    } else {
        std::optional<int> status =
            log ? dos::RunHostProgram(start.program, start.arguments, log->Output(), log->Errors())
                : dos::RunHostProgram(start.program, start.arguments);
        missing = !status;
        if (status && log) failure = log->Failure(*status);
    }
    if (pause && !missing && failure.empty()) {
        // What the program left on the terminal stays readable under the prompt.
        con::Locate(kPauseRow, 1);
        con::WaitKeyAfterUserProgram(kPausePrompt);
    }
    con::AfterChild(true);
    // The command layer's "Bad command or file name" stands on the menu's
    // own screen, which is shown again now.
    if (missing) WaitForReturn();
    if (!failure.empty()) SayDosboxFailed(file, failure, *log);
    ReturnTo(state.startPath, itemDrive, itemDriveDirectory);
}

}  // namespace vtl::menu
