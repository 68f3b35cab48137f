#include "editor/widgets/line_editor.h"

#include <algorithm>

#include "common/console/console.h"
#include "common/console/tones.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {
namespace {

constexpr int kBackspace = 8;
// Cursor shapes: a low bar while inserting, a block while overwriting.
constexpr int kInsertStart = 6;
constexpr int kOverwriteStart = 1;
constexpr int kCursorStop = 7;

// The key number a key code ends the edit with, or kNone when it does not
// end it. Enter and Alt+E are handled by the caller (they keep the text).
int EndingKeyNumber(int code) {
    if (code == key::kEsc || code == key::kTab) return code;
    if (!scan::IsExtended(code)) return key::kNone;
    const int sc = scan::ScanCodeOf(code);
    for (const ScanRange& r : kEndingScanCodes)
        if (InRange(sc, r.first, r.last)) return sc;
    for (const AltKey& a : kEndingAltKeys)
        if (sc == a.scanCode) return a.keyNumber;
    return key::kNone;
}

// The field may end at column 80; the cursor behind it stays on the screen.
int CursorColumn(int column, int offset) {
    return std::min(column + offset, con::kColumns);
}

}  // namespace

int ReadKey(EditorState& s) {
    s.location = "KCD";
    const std::string k = con::WaitKey();
    if (k.size() >= 2 && k[0] == '\0') return scan::Extended(static_cast<unsigned char>(k[1]));
    return static_cast<unsigned char>(k[0]);
}

int EditLine(EditorState& s, std::string& text, int row, int column, int width, int foreground,
             int background, int border, bool typingRefused) {
    s.location = "EDLN";
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    text.resize(w, ' ');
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

        const int code = ReadKey(s);
        if (code == scan::Extended(scan::kIns)) {
            insert = !insert;
        } else if (code == kBackspace) {
            if (offset > 0) {
                text += ' ';
                text.erase(offset - 1, 1);
                --offset;
            }
        } else if (code == scan::Extended(scan::kDel)) {
            text += ' ';
            text.erase(std::min(offset, w), 1);
        } else if (code == scan::Extended(scan::kLeft)) {
            if (offset > 0) --offset;
        } else if (code == scan::Extended(scan::kRight)) {
            if (offset + 1 < w) ++offset;
        } else if (code == key::kEnter) {
            return key::kEnter;
        } else if (code == scan::Extended(scan::kAltE)) {
            text.assign(w, ' ');
            return key::kEnter;
        } else if (const int ending = EndingKeyNumber(code); ending != key::kNone) {
            text = saved;
            return ending;
        } else if (scan::IsExtended(code) || code < ' ') {
            con::Signal(con::tones::kRefusedEdit);
        } else if (!typingRefused) {
            const char ch = static_cast<char>(code);
            if (insert) {
                text.insert(offset, 1, ch);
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
