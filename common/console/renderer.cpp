#include "common/console/renderer.h"

#include <cstring>

#include "common/console/console.h"
#include "common/console/cp437.h"

namespace vtl::con {
namespace {

constexpr std::size_t kCellBytes = 2;
constexpr std::size_t kRowBytes = kColumns * kCellBytes;
constexpr std::size_t kPageCells = kRows * kColumns;

// Rewriting up to this many unchanged cells is cheaper than a cursor move.
constexpr int kBridgeCells = 4;

constexpr char kNotice[] = "Please make the terminal at least 80 x 25";

int ForegroundSgr(int pc) {
    return (pc & 8 ? 90 : 30) + AnsiColour(pc & 7);
}
int BackgroundSgr(int pc) {
    return 40 + AnsiColour(pc & 7);
}

void AppendNumber(std::string& out, int n) {
    out += std::to_string(n);
}

}  // namespace

int AnsiColour(int pc) {
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[pc & 7];
}

std::string AttributeSgr(std::uint8_t attribute) {
    std::string s = "0;";
    AppendNumber(s, ForegroundSgr(attribute & 0x0F));
    s += ';';
    AppendNumber(s, BackgroundSgr((attribute >> 4) & 7));
    if (attribute & 0x80) s += ";5";
    return s;
}

bool BlockCursor(int start) {
    return start <= 3;
}

void Renderer::Forget() {
    attribute_ = -1;
    row_ = 0;
    column_ = 0;
}

void Renderer::MoveTo(std::string& out, int row, int column) {
    if (row == row_ && column == column_) return;
    out += "\x1b[";
    AppendNumber(out, row);
    if (column != 1) {
        out += ';';
        AppendNumber(out, column);
    }
    out += 'H';
    row_ = row;
    column_ = column;
}

void Renderer::SetAttribute(std::string& out, std::uint8_t attribute) {
    if (attribute_ == attribute) return;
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

std::string Renderer::Render(const std::uint8_t* page, const CursorLook& cursor,
                             std::uint8_t* shadowCells, CursorLook& shadowCursor, bool repaint) {
    std::string out;
    if (repaint) {
        // Clear in the default colours, then every cell is a changed cell.
        out += "\x1b[0m\x1b[H\x1b[2J";
        attribute_ = -1;
        row_ = 1;
        column_ = 1;
    }
    for (int r = 0; r < kRows; ++r) {
        const std::uint8_t* line = page + r * kRowBytes;
        std::uint8_t* shadow = shadowCells + r * kRowBytes;
        if (!repaint && std::memcmp(line, shadow, kRowBytes) == 0) continue;
        for (int c = 0; c < kColumns; ++c) {
            const std::uint8_t* cell = line + c * kCellBytes;
            std::uint8_t* seen = shadow + c * kCellBytes;
            if (!repaint && cell[0] == seen[0] && cell[1] == seen[1]) continue;
            int row = r + 1;
            int column = c + 1;
            if (row_ == row && column_ < column && column - column_ <= kBridgeCells) {
                // A short gap of unchanged cells: write them again.
                for (int g = column_ - 1; g < c; ++g) {
                    SetAttribute(out, line[g * kCellBytes + 1]);
                    out += Cp437Glyph(line[g * kCellBytes]);
                }
                column_ = column;
            }
            MoveTo(out, row, column);
            SetAttribute(out, cell[1]);
            out += Cp437Glyph(cell[0]);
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

    if (cursor.visible != shadowCursor.visible) {
        out += cursor.visible ? "\x1b[?25h" : "\x1b[?25l";
        shadowCursor.visible = cursor.visible;
    }
    if (cursor.visible) {
        bool block = BlockCursor(cursor.start);
        if (shadowCursor.start == CursorLook::kUnknown ||
            BlockCursor(shadowCursor.start) != block) {
            out += block ? "\x1b[2 q" : "\x1b[4 q";
        }
        shadowCursor.start = cursor.start;
        shadowCursor.stop = cursor.stop;
        if (cursor.row >= 1 && cursor.row <= kRows && cursor.column >= 1 &&
            cursor.column <= kColumns) {
            MoveTo(out, cursor.row, cursor.column);
        }
    }
    shadowCursor.row = static_cast<std::uint8_t>(row_);
    shadowCursor.column = static_cast<std::uint8_t>(column_);
    return out;
}

std::string Renderer::TooSmall() {
    Forget();
    std::string out = "\x1b[0m\x1b[H\x1b[2J";
    out += kNotice;
    return out;
}

}  // namespace vtl::con
