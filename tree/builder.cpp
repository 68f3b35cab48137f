/*
 * Asks for drives and file types key by key, then searches the chosen drives and has the programs
 * found written to the location file. AskChoices runs the dialogue: EnterDrives and EnterTypes
 * fill one Choices and return an Entry saying whether to go on, start over or leave. Search
 * carries a single SearchCount from drive to drive, and RunBuilder keeps the file open around both
 * steps before giving the screen back to the caller's page.
 */
#include "tree/builder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/base/text.h"
#include "common/console/console.h"
#include "common/console/scan_codes.h"
#include "common/console/tones.h"
#include "common/dos/drives.h"
#include "common/dos/files.h"
#include "common/location_record.h"
#include "tree/builder_screen.h"
#include "tree/directory_scan.h"

namespace vtl::tree {
namespace {

using con::keys::kEnter;
using con::keys::kEsc;
// Matches the window: ten drives fill list rows 10 to 19, and row 20 is a dividing line.
constexpr std::size_t kMaxDrives = 10;
constexpr std::size_t kMaxTypes = 4;

// Both lists hold no duplicates and keep the order of typing, which for drives is also the order
// of the search.
struct Choices {
    std::vector<char> drives;
    std::vector<std::string> types;  // ".BAS" ...
};

void RefusedKey() {
    con::Signal(con::tones::kRefusedKey);
}

// The type a key chooses, or "" for any other key.
std::string TypeFor(con::Key key) {
    if (!key.IsCharacter()) return "";
    switch (AsciiCapital(key.Char())) {
        case 'A':
            return ".BAS";
        case 'B':
            return ".BAT";
        case 'C':
            return ".COM";
        case 'E':
            return ".EXE";
        default:
            return "";
    }
}

// kAgain makes AskChoices clear the choices and redraw the window; kLeave ends the builder without
// a search.
enum class Entry { kDone, kAgain, kLeave };

Entry EnterDrives(const TreeState& state, Choices& choices) {
    for (;;) {
        ShowDrivesPrompt(state);
        const con::Key key = con::WaitKey();
        if (key == kEnter) return Entry::kDone;
        if (key == kEsc) {
            // Esc undoes one level: with drives chosen it starts over, with none it leaves.
            bool wasEmpty = choices.drives.empty();
            choices.drives.clear();
            return wasEmpty ? Entry::kLeave : Entry::kAgain;
        }
        // A key that is no character becomes 0, which lies below 'C' and is refused with the other
        // unsuitable keys.
        char letter = key.IsCharacter() ? AsciiCapital(key.Char()) : 0;
        if (letter < 'C' || letter > 'Z' ||
            std::find(choices.drives.begin(), choices.drives.end(), letter) !=
                choices.drives.end()) {
            RefusedKey();
            continue;
        }
        choices.drives.push_back(letter);
        ShowDrive(state, static_cast<int>(choices.drives.size()), letter);
        if (choices.drives.size() == kMaxDrives) return Entry::kDone;
    }
}

Entry EnterTypes(const TreeState& state, Choices& choices) {
    for (;;) {
        ShowTypesPrompt(state);
        const con::Key key = con::WaitKey();
        if (key == kEnter) return Entry::kDone;
        if (key == kEsc) {
            // The first Esc drops the types and stays at this prompt; a second one, with no types
            // left, goes back to the drives.
            if (choices.types.empty()) {
                choices.drives.clear();
                return Entry::kAgain;
            }
            BlankTypes(state);
            choices.types.clear();
            continue;
        }
        std::string type = TypeFor(key);
        if (type.empty() ||
            std::find(choices.types.begin(), choices.types.end(), type) != choices.types.end()) {
            RefusedKey();
            continue;
        }
        choices.types.push_back(type);
        ShowType(state, static_cast<int>(choices.types.size()), type.substr(1));
        if (choices.types.size() == kMaxTypes) return Entry::kDone;
    }
}

// False when the user leaves before any search.
bool AskChoices(const TreeState& state, Choices& choices) {
    for (;;) {
        choices = Choices{};
        con::SetPages(0, 0);
        DrawBuilderWindow(state);
        Entry drives = EnterDrives(state, choices);
        if (drives == Entry::kLeave) return false;
        if (drives == Entry::kAgain) continue;
        if (EnterTypes(state, choices) == Entry::kAgain) continue;
        // Enter is accepted at either prompt with nothing chosen, so both lists are checked here;
        // if one is empty, the user is told and both questions start afresh.
        if (!choices.drives.empty() && !choices.types.empty()) return true;
        ShowMissingInput(state);
    }
}

SearchCount Search(TreeState& state, const Choices& choices) {
    // Shared by the whole run, so record numbers continue across drives: if C: leaves next at 41,
    // the first program on D: becomes record 41.
    SearchCount count;
    for (char letter : choices.drives) {
        if (!dos::DriveExists(letter)) continue;  // skipped without a word
        std::string root = std::string(1, letter) + ":\\";
        if (!ReadinessProbe(state, root)) continue;
        // Needed for its colour as well as the blanks: ShowPleaseWait leaves the colours at 0, 0,
        // and the search prints its "Found: " lines without setting any.
        ClearFoundLine(state);
        SearchTree(state, root + "*.*", choices.types, count);
    }
    return count;
}

}  // namespace

void RunBuilder(TreeState& state) {
    // Present and empty from the start: leaving without a search hands the
    // editor an empty FLOC.DAT.
    state.locations.Open(kLocationFile, location_record::kLength);
    Choices choices;
    if (AskChoices(state, choices)) {
        ShowPleaseWait(state);
        SearchCount count = Search(state, choices);
        // The user learns what the menu will lack before the editor lists
        // what was found.
        if (count.leftOut > 0) {
            ShowLeftOut(state, count.leftOut);
            con::WaitKey();
        }
    }
    // The search writes through this open file, so it is closed only after the last drive is done.
    state.locations.Close();
    con::SetPages(state.callerPage, state.callerPage);
}

}  // namespace vtl::tree
