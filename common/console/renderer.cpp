#include "common/console/renderer.h"

#include <cstring>

#include "common/console/console.h"

namespace vtl::con {
namespace {

constexpr std::size_t kCellBytes = 2;
constexpr std::size_t kRowBytes = kColumns * kCellBytes;
constexpr std::size_t kPageCells = kRows * kColumns;

// Rewriting up to this many unchanged cells is cheaper than a cursor move.
constexpr int kBridgeCells = 4;

constexpr char kNotice[] = "Please make the terminal at least 80 x 24";

// The mark of a hidden row: an arrow in black on grey.
constexpr std::uint8_t kMarkAttribute = 0x70;
constexpr std::uint8_t kDownArrow = 25;
constexpr std::uint8_t kUpArrow = 24;

}  // namespace

const OutputForm& Renderer::DefaultForm() {
    static const OutputForm form = OutputForm::Xterm();
    return form;
}

void Renderer::Forget() {
    attribute_ = -1;
    alternate_ = -1;
    row_ = 0;
    column_ = 0;
}

void Renderer::MoveTo(std::string& out, int row, int column) {
    if (row == row_ && column == column_) return;
    out += form_->MoveTo(row, column);
    row_ = row;
    column_ = column;
}

void Renderer::SetAttribute(std::string& out, std::uint8_t attribute) {
    if (attribute_ == attribute) return;
    if (!form_->ansiColours) {
        // The whole look from a reset, which also leaves the line-drawing set.
        out += form_->attribute[attribute];
        attribute_ = attribute;
        alternate_ = 0;
        return;
    }
    out += "\x1b[";
    if (attribute_ < 0) {
        out += AttributeSgr(attribute);
    } else {
        // Only what changed: fewer bytes for the common case of one colour.
        std::uint8_t old = static_cast<std::uint8_t>(attribute_);
        std::string parts;
        if ((old & 0x0F) != (attribute & 0x0F)) {
            parts += std::to_string(ForegroundSgr(attribute & 0x0F)) + ';';
        }
        if ((old & 0x70) != (attribute & 0x70)) {
            parts += std::to_string(BackgroundSgr((attribute >> 4) & 7)) + ';';
        }
        if ((old & 0x80) != (attribute & 0x80)) parts += attribute & 0x80 ? "5;" : "25;";
        parts.pop_back();
        out += parts;
    }
    out += 'm';
    attribute_ = attribute;
}

void Renderer::PutGlyph(std::string& out, std::uint8_t code) {
    int alternate = form_->alternate[code] ? 1 : 0;
    if (form_->usesAlternate && alternate != alternate_) {
        out += alternate ? form_->startAlternate : form_->endAlternate;
        alternate_ = alternate;
    }
    out += form_->glyph[code];
}

std::string Renderer::Render(const std::uint8_t* page, const CursorLook& cursor,
                             std::uint8_t* shadowCells, CursorLook& shadowCursor, bool repaint,
                             View view) {
    std::string out;
    if (repaint) {
        // Clear in the default colours, then every cell is a changed cell.
        out += form_->ansiColours ? "\x1b[0m" : form_->reset;
        out += form_->clear;
        attribute_ = -1;
        if (!form_->ansiColours) alternate_ = 0;
        row_ = 1;
        column_ = 1;
    }
    // The cell that marks the hidden row, page coordinates (0-based).
    int markRow = -1;
    if (view.rows < kRows) markRow = view.top == 0 ? view.rows - 1 : 1;
    constexpr int kMarkColumn = kColumns - 1;
    for (int r = view.top; r < view.top + view.rows; ++r) {
        const std::uint8_t* line = page + r * kRowBytes;
        std::uint8_t* shadow = shadowCells + r * kRowBytes;
        if (!repaint && std::memcmp(line, shadow, kRowBytes) == 0) continue;
        int row = r + 1 - view.top;
        for (int c = 0; c < kColumns; ++c) {
            if (r == markRow && c == kMarkColumn) continue;
            const std::uint8_t* cell = line + c * kCellBytes;
            std::uint8_t* seen = shadow + c * kCellBytes;
            if (!repaint && cell[0] == seen[0] && cell[1] == seen[1]) continue;
            int column = c + 1;
            if (row_ == row && column_ < column && column - column_ <= kBridgeCells) {
                // A short gap of unchanged cells: write them again.
                for (int g = column_ - 1; g < c; ++g) {
                    SetAttribute(out, line[g * kCellBytes + 1]);
                    PutGlyph(out, line[g * kCellBytes]);
                }
                column_ = column;
            }
            MoveTo(out, row, column);
            SetAttribute(out, cell[1]);
            PutGlyph(out, cell[0]);
            seen[0] = cell[0];
            seen[1] = cell[1];
            // In the last column the terminal holds a pending wrap: its
            // cursor position is no longer certain.
            if (column == kColumns) {
                row_ = 0;
                column_ = 0;
            } else {
                ++column_;
            }
        }
    }
    if (repaint) std::memcpy(shadowCells, page, kPageCells * kCellBytes);
    if (repaint && markRow >= 0) {
        // An arrow towards the row that does not show, in inverse.
        MoveTo(out, markRow + 1 - view.top, kMarkColumn + 1);
        SetAttribute(out, kMarkAttribute);
        PutGlyph(out, view.top == 0 ? kDownArrow : kUpArrow);
        row_ = 0;
        column_ = 0;
    }

    if (cursor.visible != shadowCursor.visible && !form_->hideCursor.empty()) {
        out += cursor.visible ? form_->showCursor : form_->hideCursor;
    }
    shadowCursor.visible = cursor.visible;
    if (cursor.visible) {
        bool block = BlockCursor(cursor.start);
        if (shadowCursor.start == CursorLook::kUnknown ||
            BlockCursor(shadowCursor.start) != block) {
            out += form_->Shape(block);
        }
        shadowCursor.start = cursor.start;
        shadowCursor.stop = cursor.stop;
        int row = cursor.row - view.top;
        if (row >= 1 && row <= view.rows && cursor.column >= 1 && cursor.column <= kColumns) {
            MoveTo(out, row, cursor.column);
        }
    }
    shadowCursor.row = static_cast<std::uint8_t>(row_);
    shadowCursor.column = static_cast<std::uint8_t>(column_);
    return out;
}

std::string Renderer::TooSmall() {
    std::string out = form_->ansiColours ? "\x1b[0m" : form_->reset;
    if (form_->usesAlternate) out += form_->endAlternate;
    out += form_->clear;
    out += kNotice;
    Forget();
    return out;
}

}  // namespace vtl::con
