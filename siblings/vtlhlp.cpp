// Stand-in for the menu system's help viewer: shows the help file it is given
// in a window over whatever the visible page holds, and returns on Esc.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/base/error_code.h"
#include "common/base/exit_status.h"
#include "common/base/text.h"
#include "common/console/box_chars.h"
#include "common/console/console.h"
#include "common/console/scan_codes.h"
#include "common/dos/files.h"
#include "common/dos/suite_place.h"
#include "common/invocation.h"

namespace {
namespace con = vtl::con;
namespace fs = std::filesystem;

// The help window: 76 columns of text, 18 lines at a time.
constexpr int kTop = 3;
constexpr int kBottom = 22;
constexpr int kLeft = 2;
constexpr int kRight = 79;
// The rows strictly between the two borders: 22 - 3 - 1 = 18. The columns follow in the same way:
// 79 - 2 - 1 = 76.
constexpr int kTextRows = kBottom - kTop - 1;
constexpr int kTextColumns = kRight - kLeft - 1;
constexpr int kInk = 0;
constexpr int kPaper = 7;
constexpr int kAccent = 4;
constexpr std::string_view kKeysLine = " Up Down PgUp PgDn   Esc returns ";

// The notice for a help file that cannot be found.
constexpr int kNoticeTop = 10;
constexpr int kNoticeBottom = 14;
constexpr int kNoticeLeft = 18;
constexpr int kNoticeRight = 63;
constexpr std::string_view kAnyKeyLine = " any key returns ";

constexpr char kEndOfText = 26;  // DOS text files may end with Ctrl+Z
constexpr int kTabWidth = 8;
constexpr int kScanHome = con::keys::kHome.code, kScanUp = con::keys::kUp.code,
              kScanPgUp = con::keys::kPgUp.code, kScanEnd = con::keys::kEnd.code,
              kScanDown = con::keys::kDown.code, kScanPgDn = con::keys::kPgDn.code;

// All four bounds are inclusive. Each row is printed as one full-width string, so the inside is
// blanked as the border is drawn. The box must be at least two columns wide, for the fill skips
// the first and last character.
void DrawBox(int top, int bottom, int left, int right) {
    con::SetColours(kInk, kPaper);
    for (int row = top; row <= bottom; ++row) {
        con::Locate(row, left);
        std::string line(static_cast<std::size_t>(right - left + 1), ' ');
        namespace box = con::box;
        char side = row == top || row == bottom ? box::kHorizontal : ' ';
        std::fill(line.begin() + 1, line.end() - 1, side);
        line.front() = row == top      ? box::kTopLeft
                       : row == bottom ? box::kBottomLeft
                                       : box::kVertical;
        line.back() = row == top      ? box::kTopRight
                      : row == bottom ? box::kBottomRight
                                      : box::kVertical;
        con::Print(line);
    }
}

// Leaves the accent colour set, so whoever prints plain text afterwards sets the colours again
// first.
void Label(int row, int column, std::string_view text) {
    con::SetColours(kAccent, kPaper);
    con::Locate(row, column);
    con::Print(text);
}

// Only a plain file name is looked for: no drive, no directories.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:") == std::string_view::npos;
}

// The help file from the current directory, else from the suite's help
// directories: beside the programs in the build, share/vantrel when installed.
bool FindHelpFile(const std::string& name, std::string& text) {
    // A refused name is reported like a missing file. The text is assigned only on the paths that
    // return true.
    if (!IsPlainName(name)) return false;
    // An error while looking in or reading from the current directory is not final: the search
    // goes on in the suite's directories.
    try {
        if (vtl::dos::Exists(name)) {
            text = vtl::dos::ReadWholeFile(name);
            return true;
        }
    } catch (const vtl::ErrorCode&) {
    }
    for (const fs::path& suite : vtl::dos::SuiteDataDirectories()) {
        // With an error code passed, a directory that cannot be opened gives an empty loop instead
        // of an exception.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(suite, ec)) {
            // Only the entry's name is put in capitals, so the name asked for must already be in
            // capitals to match: edit.hlp on disk is found as EDIT.HLP.
            if (vtl::AsciiCapitals(entry.path().filename().string()) != name ||
                !entry.is_regular_file(ec))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            text = bytes.str();
            return true;
        }
    }
    return false;
}

// CR LF or LF lines; tabs expanded; the bell and other line controls shown
// as blanks so that nothing but the window changes.
std::vector<std::string> SplitLines(std::string_view text) {
    if (std::size_t end = text.find(kEndOfText); end != std::string_view::npos)
        text = text.substr(0, end);
    // Starting with one line keeps lines.back() valid throughout, and an empty text still gives
    // one empty line.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c == '\r') {
        } else if (c == '\t') {
            // Fills up to the next multiple of 8: after 2 characters it adds 6 blanks, after 8 it
            // adds 8.
            lines.back().append(kTabWidth - lines.back().size() % kTabWidth, ' ');
        } else {
            lines.back() += c == '\a' ? ' ' : c;
        }
    }
    // A newline at the end of the text opens a line that holds nothing; it is dropped so that it
    // does not count for scrolling.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

// Redraws every text row. Rows past the last line are printed as blanks and short lines are
// padded, so nothing of the previous position stays behind. The first index must not be negative,
// as it is cast to an unsigned type.
void ShowLines(const std::vector<std::string>& lines, int first) {
    con::SetColours(kInk, kPaper);
    for (int row = 0; row < kTextRows; ++row) {
        std::size_t index = static_cast<std::size_t>(first + row);
        const std::string line = index < lines.size() ? lines[index] : std::string();
        con::Locate(kTop + 1 + row, kLeft + 1);
        con::Print(vtl::PaddedTo(line, static_cast<std::size_t>(kTextColumns)));
    }
}

void ViewHelp(const std::string& name, const std::vector<std::string>& lines) {
    DrawBox(kTop, kBottom, kLeft, kRight);
    Label(kTop, kLeft + 2, " " + name + " ");
    Label(kBottom, kRight - 1 - static_cast<int>(kKeysLine.size()), kKeysLine);
    // The highest first line that still fills the window: 50 lines give 32, and 18 or fewer give
    // 0, so a short text does not scroll.
    int last = std::max(0, static_cast<int>(lines.size()) - kTextRows);
    int first = 0;
    for (;;) {
        ShowLines(lines, first);
        const con::Key key = con::WaitKey();
        if (key == con::keys::kEsc) return;
        // Plain characters stop here, so one whose code equals a scan code below cannot scroll the
        // text.
        if (!key.IsExtended()) continue;
        switch (key.code) {
            case kScanUp:
                first -= 1;
                break;
            case kScanDown:
                first += 1;
                break;
            case kScanPgUp:
                first -= kTextRows;
                break;
            case kScanPgDn:
                first += kTextRows;
                break;
            case kScanHome:
                first = 0;
                break;
            case kScanEnd:
                first = last;
                break;
            default:
                break;
        }
        first = std::clamp(first, 0, last);
    }
}

void ShowNotFound(const std::string& name) {
    DrawBox(kNoticeTop, kNoticeBottom, kNoticeLeft, kNoticeRight);
    std::string notice = "Help file " + name + " not found.";
    // Cuts a long notice to 63 - 18 - 3 = 42 characters. Printed from column 20 it ends at column
    // 61, leaving a blank before the border at 63.
    notice.resize(std::min<std::size_t>(notice.size(), kNoticeRight - kNoticeLeft - 3));
    con::SetColours(kInk, kPaper);
    con::Locate(kNoticeTop + 2, kNoticeLeft + 2);
    con::Print(notice);
    Label(kNoticeBottom, kNoticeRight - 1 - static_cast<int>(kAnyKeyLine.size()), kAnyKeyLine);
    con::WaitKey();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::string name = vtl::CutWords(vtl::ReadCommandTail(argc, argv))[0];
        // Draw on the page the caller shows, over what it holds.
        int page = con::VisiblePage();
        con::SetPages(page, page);
        std::string text;
        // A missing help file still ends with kDone once its notice is answered; kFailed is left
        // for the errors caught below.
        if (FindHelpFile(name, text)) {
            ViewHelp(name, SplitLines(text));
        } else {
            ShowNotFound(name);
        }
        return vtl::status::kDone;
    } catch (const vtl::ErrorCode& e) {
        con::Close();
        std::fprintf(stderr, "vtlhlp: error %d\n", e.code());
    } catch (const std::bad_alloc&) {
        con::Close();
        std::fprintf(stderr, "vtlhlp: out of memory\n");
    }
    return vtl::status::kFailed;
}
