// Everything VTLEDIT keeps for the whole run, in one place, grouped by what
// it is about. The routines of the editor take it by reference; what one
// call needs and gives travels as its parameters and its result.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/dos/files.h"
#include "common/menu_record.h"
#include "common/pointer_file.h"
#include "common/profile.h"

namespace vtl::editor {

// How the chooser ended (the driver acts on it).
namespace chooser {
inline constexpr int kMenu = 0;        // a menu letter
inline constexpr int kWholeFile = 59;  // F1
inline constexpr int kBuildCancelled = 27;
inline constexpr int kDeleteMenu = 61;  // F3 with a name
inline constexpr int kAddMenu = 62;     // F4 with a name
inline constexpr int kShell = 67;       // F9
inline constexpr int kBuilt = 68;       // F2 ran
}  // namespace chooser

// The chooser's result and, where it chose one, the menu by name: 15
// characters as the pointer file holds them, or the whole-file name.
// After a build, the first record it appended (0 when it found nothing).
struct Choice {
    int result = chooser::kMenu;
    std::string menu;
    std::int64_t firstNewRecord = 0;
};

// The screen: display pages and what the record editor's screen shows.
struct ScreenLayout {
    int basePage = 0;
    int overlayPage = 0;
    int windowIndex = 0;           // information window shown: 0, 1, 2
    bool listedSinceMark = false;  // the window was listed after the last MarkField
};

// The pointer file's menus, as the last check found them.
struct MenuList {
    int pointerState = 0;  // 0 menus listed, 1 no records, 2 only new-item records
    std::vector<MenuNameEntry> entries;
    std::int64_t pointerLength = 0;
};

// The menu being edited and its records.
struct Selection {
    std::string menu;  // 15 characters, or the whole-file name, or empty
    // Record numbers of the menu's items: entries 1..100 (0 unused, 101 kept).
    std::array<std::int64_t, 102> itemIndex{};
    int recordCount = 0;
    // The data file the record numbers belong to: nothing is written into
    // another one put under its name.
    dos::FileIdentity dataFile;

    bool WholeFile() const { return menu == kWholeFileName; }
};

// What the editing changed, for the maintenance run when the editor is left.
struct ChangeFlags {
    bool deleted = false;       // a record got the deletion mark
    bool item = false;          // an item name was stored
    bool menu = false;          // a menu name or a level was stored
    bool menuDeletion = false;  // Delete a Menu: VTLFM runs in its DM mode

    bool Any() const { return deleted || item || menu; }
};

// How the record editor works at the moment.
struct EditMode {
    bool adding = false;        // add mode: blank records are offered below the end
    bool findingFiles = false;  // while the file finder runs (the panels keep their text)
};

// Where the record editor stands, as the browser's cursor does in VTLTREE:
// the current record and field, and where the cursor was before the last move.
struct RecordCursor {
    std::int64_t position = 1;  // in the view, 1..record count
    int row = 0;                // window line, 1..10
    int field = 4;              // 1 CP, 2 Level, 3 Menu, 4 Item, 5 Path, 6 Filename, 7 Cmd
    int previousRow = 0;
    int previousField = 4;
    MenuRecord previousCopy;  // the record buffer before the last move
};

struct EditorState {
    // Error trap
    std::string location = "MAIN";

    // Colours from the profile and the derived bright colour
    ColourScheme colours;
    int bright = 15;

    // Start-up directory ("C:\DIR"), for the disk checks and the shell
    std::string startDirectory;

    ScreenLayout screen;
    MenuList menus;
    Selection selection;
    ChangeFlags changes;
    EditMode mode;
    RecordCursor cursor;

    // MAINMENU.DAT, open for the record editor's session (opened again after
    // anything closed all files, as every program started in between does).
    dos::RecordFile dataFile;
    MenuRecord recordBuffer;

    // Function-key table: entries 1..14 (F1..F10, Shift+F7..F10), 15 characters each
    std::array<std::string, 15> keyTable{};
};

}  // namespace vtl::editor
