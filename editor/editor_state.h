// Everything VTLEDIT keeps for the whole run, in one place. The routines of
// the editor take it by reference.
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

struct EditorState {
    // Error trap
    std::string location = "MAIN";

    // Pages
    int basePage = 0;
    int overlayPage = 0;

    // Colours from the profile and the derived bright colour
    ColourScheme colours;
    int bright = 15;

    // Start-up directory ("C:\DIR"), for the disk checks and the shell
    std::string startDirectory;

    // Pointer-file check and chooser
    int pointerState = 0;                  // 0 menus listed, 1 no records, 2 only new-item records
    std::vector<MenuNameEntry> menuTable;  // entries 1.. of the pointer file
    std::int64_t pointerLength = 0;
    int chooserResult = 0;
    std::string selectedMenu;  // 15 characters, or the whole-file name, or empty

    // Item index of the selected menu: entries 1..100 (index 0 unused, 101 kept)
    std::array<std::int64_t, 102> itemIndex{};
    int recordCount = 0;
    std::string searchKey;

    // Change flags and the menu operations
    int deletedFlag = 0;
    int itemFlag = 0;
    int menuFlag = 0;
    int menuDeletionFlag = 0;
    int newMenuState = 0;  // 0, 1 from Add a Menu until the first blank record, then 2

    // Record editor
    // MAINMENU.DAT, open for the record editor's session (opened again after
    // anything closed all files, as every program started in between does).
    dos::RecordFile dataFile;
    MenuRecord recordBuffer;
    int currentRow = 0;
    std::int64_t currentPosition = 1;

    // Record editor hand-over
    int keyNumber = 0;
    std::string addMarker;    // "add" in add mode
    std::string changedText;  // the text of the field being committed
    int afterBuildFlag = 0;
    std::int64_t firstNewRecord = -1;

    // Help and information windows
    int helpAvailable = 0;
    int windowIndex = 0;

    // Record editor screen and edit cycle
    int previousRow = 0;
    int currentField = 4;  // 1 CP, 2 Level, 3 Menu, 4 Item, 5 Path, 6 Filename, 7 Cmd
    int previousField = 4;
    MenuRecord previousCopy;  // the record buffer before the last move
    std::string fieldText;    // the current field's stored content
    std::string editText;     // what the line editor works on
    int editColumn = 0;
    int editWidth = 0;
    int lastListedRow = 5;         // screen row of the last record listed
    bool listedSinceMark = false;  // the window was listed after the last MarkField

    // Function-key table: entries 1..14 (F1..F10, Shift+F7..F10), 15 characters each
    std::array<std::string, 15> keyTable{};

    // Path and file checks
    int checkKind = 0;  // 0 none, 1 typed Path, 2 stored Filename in new Path, 3 typed Filename
    int testFailed = 0;
    int errorNumber = 0;
    int findFilesRequest = 0;
};

}  // namespace vtl::editor
