// Brings a terminal up to date with a page of video memory: the bytes to send
// are worked out against a shadow of what the terminal already shows, so only
// changed cells go out, with a cursor move between runs and a colour change
// only where the attribute changes. Pure: no terminal needed.
#pragma once

#include <cstdint>
#include <string>

#include "common/console/terminal_output.h"

namespace vtl::con {

// What the cursor looks like: position (1-based; 0 when not known), shown or
// hidden, and the scan lines of its shape. kUnknown marks what the terminal
// state does not tell.
struct CursorLook {
    static constexpr std::uint8_t kUnknown = 0xFF;
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    std::uint8_t visible = kUnknown;
    std::uint8_t start = kUnknown;
    std::uint8_t stop = kUnknown;
};

// Which rows of the page the terminal shows: all 25, or 24 of them on a
// terminal of 24 rows (`top` 0 shows rows 1..24, 1 shows rows 2..25), the
// edge next to the hidden row marked in its last column.
struct View {
    int top = 0;
    int rows = 25;
    bool operator==(const View&) const = default;
};

class Renderer {
  public:
    // `form` stays with the caller and must outlive the renderer.
    explicit Renderer(const OutputForm& form = DefaultForm()) : form_(&form) {}
    static const OutputForm& DefaultForm();

    // Forgets what is known of the terminal's colours and cursor position
    // (another program has written to it since).
    void Forget();

    // Returns the bytes that turn a terminal showing `shadowCells` (2000
    // cells of code and attribute) and `shadowCursor` into one showing
    // `page` and `cursor`, and makes the shadow match. With `repaint` the
    // shadow is not trusted: the terminal is cleared and painted whole.
    // With a view of 24 rows the hidden row's shadow is left as it was, so
    // that a change to it can be told.
    std::string Render(const std::uint8_t* page, const CursorLook& cursor,
                       std::uint8_t* shadowCells, CursorLook& shadowCursor, bool repaint,
                       View view = {});

    // The notice shown while the terminal is smaller than the page.
    std::string TooSmall();

  private:
    void MoveTo(std::string& out, int row, int column);
    void SetAttribute(std::string& out, std::uint8_t attribute);
    void PutGlyph(std::string& out, std::uint8_t code);

    const OutputForm* form_;
    int attribute_ = -1;  // the terminal's current attribute, -1 unknown
    int alternate_ = -1;  // the line-drawing set is on (1), off (0), unknown (-1)
    int row_ = 0;         // where the terminal's cursor is, 0 unknown
    int column_ = 0;
};

}  // namespace vtl::con
