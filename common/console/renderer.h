// Brings a terminal up to date with a page of video memory: the bytes to send
// are worked out against a shadow of what the terminal already shows, so only
// changed cells go out, with a cursor move between runs and a colour change
// only where the attribute changes. Pure: no terminal needed.
#pragma once

#include <cstdint>
#include <string>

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

// ANSI colour number of a PC colour 0..7 (the PC counts blue as 1, ANSI red).
int AnsiColour(int pc);
// SGR parameters of a PC attribute byte: "0;fg;bg" plus ";5" for blink.
std::string AttributeSgr(std::uint8_t attribute);
// A cursor whose shape starts in the upper half of the cell (start line 3
// or above) shows as a block, any other as an underline.
bool BlockCursor(int start);

class Renderer {
  public:
    // Forgets what is known of the terminal's colours and cursor position
    // (another program has written to it since).
    void Forget();

    // Returns the bytes that turn a terminal showing `shadowCells` (2000
    // cells of code and attribute) and `shadowCursor` into one showing
    // `page` and `cursor`, and makes the shadow match. With `repaint` the
    // shadow is not trusted: the terminal is cleared and painted whole.
    std::string Render(const std::uint8_t* page, const CursorLook& cursor,
                       std::uint8_t* shadowCells, CursorLook& shadowCursor, bool repaint);

    // The notice shown while the terminal is smaller than the page.
    std::string TooSmall();

  private:
    void MoveTo(std::string& out, int row, int column);
    void SetAttribute(std::string& out, std::uint8_t attribute);

    int attribute_ = -1;  // the terminal's current attribute, -1 unknown
    int row_ = 0;         // where the terminal's cursor is, 0 unknown
    int column_ = 0;
};

}  // namespace vtl::con
