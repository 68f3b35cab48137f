// The record editor's command table against the line editor: a command key
// acts only when the line edit ends on it, so every key of every row must be
// one of the ending keys (a new row whose key is not fails here).
#include "editor/record_editor/commands.h"

#include <gtest/gtest.h>

#include "editor/widgets/keys.h"

namespace vtl::editor {
namespace {

TEST(RecordEditorCommands, EveryCommandKeyEndsTheLineEdit) {
    for (const Command& c : RecordEditorCommands()) {
        for (int code = c.keys.first.code; code <= c.keys.last.code; ++code) {
            const Key k{c.keys.first.kind, code};
            EXPECT_TRUE(EndsLineEdit(k)) << "key " << code;
            EXPECT_EQ(CommandOf(k), &c) << "key " << code << ": one row per key";
        }
    }
}

}  // namespace
}  // namespace vtl::editor
