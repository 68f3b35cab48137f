// The record editor's command keys: one row per key, or run of keys, with
// what it does, whether it puts its value into the record buffer itself
// (then the record is written as a confirmed field is), and the label the
// information windows show for it. A new command key is one row here and
// its handler.
#pragma once

#include <span>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/widgets/keys.h"

namespace vtl::editor {

// When a command key acts; otherwise it does nothing.
enum class When {
    kAlways,
    kEditMode,             // not in add mode (the record moves)
    kEditModeWithRecords,  // not in add mode, and the view holds a record
};

// A key's label as the windows show it: the key in the key colour, the rest
// of the word behind it ("Alt+(D)" "elete a Record").
struct HelpLabel {
    std::string_view key;
    std::string_view text;
};

struct Command {
    KeyRun keys;
    When when;
    void (*run)(EditorState& s, Key k);
    bool presetsField = false;
    void (*after)(EditorState& s) = nullptr;  // runs once the record is written
    HelpLabel label{};
};

std::span<const Command> RecordEditorCommands();

// The row of a key, nullptr for a key the record editor does nothing with.
const Command* CommandOf(Key k);

// The label of a command key ("" for a key without one).
HelpLabel LabelOf(Key k);

}  // namespace vtl::editor
