/*
 * Binds the record editor's keys to their handlers through one constant table. CommandOf finds a
 * key's row and LabelOf takes the label from that same row, so a key and its label stay together.
 * The condition, the preset mark and the after step are only stored here; applying them is left to
 * the code that runs the command.
 */
#include "editor/record_editor/commands.h"

#include <string>

#include "editor/record_editor/add_mode.h"
#include "editor/record_editor/cp_flags.h"
#include "editor/record_editor/file_finder.h"
#include "editor/record_editor/function_keys.h"
#include "editor/record_editor/info_windows.h"
#include "editor/record_editor/key_panel.h"
#include "editor/record_editor/record_moves.h"
#include "editor/widgets/help_call.h"

namespace vtl::editor {
namespace {

// A single key is a run that starts and ends on itself, so single keys and runs share one kind of
// row.
constexpr KeyRun One(Key k) {
    return {k, k};
}
constexpr KeyRun kShiftedLevelKeys{keys::kShiftF7, keys::kShiftF10};

// The rows are searched from the top, so a key held by two runs would go to the earlier row.
// Values left out at the end of a row take the defaults of Command: no preset, no after step and
// an empty label.
const Command kCommands[] = {
    {keys::kFunctionKeys, When::kAlways,
     [](EditorState& s, Key k) { KeyMenuName(s, keys::kFunctionKeys.NumberOf(k)); }, true},
    {keys::kAltFunctionKeys, When::kAlways,
     [](EditorState& s, Key k) { ProgramKey(s, keys::kAltFunctionKeys.NumberOf(k)); }},
    {kShiftedLevelKeys, When::kAlways,
     [](EditorState& s, Key k) {
         // The run counts from 1, so Shift+F10, its fourth key, gives 4 + 6 = 10.
         KeyLevel(s, LevelOfKey(s, kShiftedLevelKeys.NumberOf(k) + 6));  // Shift+F7 is 7
         // A level set by key does not pass through StoreField, which raises this flag for a typed
         // level, so it is raised here.
         s.changes.menu = true;
     },
     true},
    {One(keys::kHome), When::kEditMode, [](EditorState& s, Key) { MoveHome(s); }},
    {One(keys::kUp), When::kEditMode, [](EditorState& s, Key) { MoveUp(s); }},
    {One(keys::kPgUp), When::kEditMode, [](EditorState& s, Key) { PageUp(s); }},
    {One(keys::kEnd), When::kEditMode, [](EditorState& s, Key) { MoveEnd(s); }},
    {One(keys::kDown), When::kEditMode, [](EditorState& s, Key) { MoveDown(s); }},
    {One(keys::kPgDn), When::kEditMode, [](EditorState& s, Key) { PageDown(s); }},
    {One(keys::kShiftTab), When::kAlways, [](EditorState& s, Key) { FieldLeft(s); }},
    {One(keys::kTab), When::kAlways, [](EditorState& s, Key) { FieldRight(s); }},
    {One(keys::kAltA),
     When::kAlways,
     [](EditorState& s, Key) { SwitchAddMode(s); },
     false,
     nullptr,
     {"Alt+(A)", "dd records (toggle on/off)"}},
    {One(keys::kAltD),
     When::kEditModeWithRecords,
     [](EditorState& s, Key) { MarkDeleted(s); },
     true,
     MoveDown,
     {"Alt+(D)", "elete a Record"}},
    {One(keys::kAltF),
     When::kAlways,
     [](EditorState& s, Key) { ShowFoundFiles(s, FindFiles(s)); },
     false,
     nullptr,
     {"Alt+(F)", "ind files on disk"}},
    {One(keys::kAltI),
     When::kAlways,
     [](EditorState& s, Key) { ToggleInfo(s); },
     false,
     nullptr,
     {"Alt+(I)", "nformation window (toggle)"}},
    {One(keys::kAltH),
     When::kAlways,
     [](EditorState& s, Key) { ShowHelp(s, kRecordEditorHelp); },
     false,
     nullptr,
     {"Alt+(H)", "elp"}},
    {One(keys::kAltC),
     When::kAlways,
     [](EditorState& s, Key) { ToggleCpFlag(s, 0, 'C'); },
     true,
     nullptr,
     {"Alt+(C)", "ommand"}},
    {One(keys::kAltP),
     When::kAlways,
     [](EditorState& s, Key) { ToggleCpFlag(s, 1, 'P'); },
     true,
     nullptr,
     {"Alt+(P)", "ause"}},
};

}  // namespace

std::span<const Command> RecordEditorCommands() {
    return kCommands;
}

// The pointer leads into the constant table and stays valid for the whole run of the program.
const Command* CommandOf(Key k) {
    for (const Command& c : kCommands)
        if (c.keys.Holds(k)) return &c;
    return nullptr;
}

// An unknown key and a row without a label both give two empty texts, so the caller needs no null
// check.
HelpLabel LabelOf(Key k) {
    const Command* c = CommandOf(k);
    return c != nullptr ? c->label : HelpLabel{};
}

}  // namespace vtl::editor
