/*
 * Runs one field of fixed width as a loop: draw the text and the cursor, wait for a key, then
 * change the text or return. The text is as long as the field at the start of each pass, because
 * an edit that adds or removes a character is evened out at the right end. The offset runs from 0
 * to the width, where the width itself means the cursor stands behind a full field.
 */
#include "editor/widgets/line_editor.h"

#include <algorithm>

#include "common/console/console.h"
#include "common/console/tones.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {
namespace {

// Cursor shapes: a low bar while inserting, a block while overwriting.
constexpr int kInsertStart = 6;
constexpr int kOverwriteStart = 1;
constexpr int kCursorStop = 7;

// The field may end at column 80; the cursor behind it stays on the screen.
int CursorColumn(int column, int offset) {
    // Column 78 with offset 3 gives 81, so the cursor is held at 80.
    return std::min(column + offset, con::kColumns);
}

}  // namespace

Key ReadKey(EditorState& s) {
    s.location = "KCD";
    return con::WaitKey();
}

LineEnd EditLine(EditorState& s, std::string& text, int row, int column, int width, int foreground,
                 int background, int border, bool typingRefused) {
    s.location = "EDLN";
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    text.resize(w, ' ');
    // Taken after the padding, so a cancelled edit of a two-letter text in a field of 4 gives back
    // four characters.
    const std::string saved = text;

    con::SetColours(foreground, background, border);
    con::Locate(row, column, 0);
    con::Print(std::string(w, ' '));

    std::size_t offset = 0;
    bool insert = false;
    for (;;) {
        con::Locate(row, column, 0);
        con::Print(ShownText(text));
        con::Locate(row, CursorColumn(column, static_cast<int>(offset)), 1,
                    insert ? kInsertStart : kOverwriteStart, kCursorStop);

        const Key k = ReadKey(s);
        if (k == keys::kIns) {
            insert = !insert;
        } else if (k == keys::kBackspace) {
            if (offset > 0) {
                // The blank goes on first to keep the length: "abc" with offset 2 becomes "abc ",
                // then "ac " with offset 1.
                text += ' ';
                text.erase(offset - 1, 1);
                --offset;
            }
        } else if (k == keys::kDel) {
            text += ' ';
            text.erase(std::min(offset, w), 1);
        } else if (k == keys::kLeft) {
            if (offset > 0) --offset;
        } else if (k == keys::kRight) {
            if (offset + 1 < w) ++offset;
        } else if (k == keys::kEnter) {
            return {k, true};
        } else if (k == keys::kAltE) {
            text.assign(w, ' ');
            return {k, true};
        } else if (EndsLineEdit(k)) {
            text = saved;
            return {k, false};
        } else if (!k.Printable()) {
            con::Signal(con::tones::kRefusedEdit);
        } else if (!typingRefused) {
            const char ch = k.Char();
            if (insert) {
                text.insert(offset, 1, ch);
                // Drops the character pushed out at the right, or the new one itself when the
                // cursor is behind the field.
                text.resize(w);
            } else if (offset < w) {
                text[offset] = ch;
            }
            if (offset < w)
                ++offset;
            else
                con::Signal(con::tones::kRefusedEdit);
        }
    }
}

}  // namespace vtl::editor
