/*
 * Turns the terminal's terminfo entry and the locale into ready byte strings, so that a cell's
 * look and its glyph are plain lookups by attribute byte and character code. DescribeOutput drives
 * it: it loads the entry, copies the capabilities into an OutputForm, has FillAttributes and
 * FillGlyphs build the two tables of 256, and frees the entry. Capability reads the entry loaded
 * in curses' global state, so it works only between setupterm and del_curterm. The order of the
 * reads matters, since the two fillers and MoveTo use fields set before them. Xterm builds the
 * same form from constants alone.
 */
#include "common/console/terminal_output.h"

#include <curses.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <term.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/console/cp437.h"

namespace vtl::con {
namespace {

// ASCII stand-ins for every code, for a terminal with neither the glyph in
// its character set nor a line-drawing set that has it.
constexpr char kAscii[] =
    " @@****o#o#mfdd*><|!PS_|^v><L-^v !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####aBGpSsutFTOd8fen=+><()/~o..Vn2# ";
static_assert(sizeof kAscii == 257);

// The line-drawing character (terminfo's acsc letters) of a CP437 code, 0
// for none. Double lines have only single ones there.
char LineDrawingLetter(unsigned char code) {
    // Several codes share a letter: 186, the double vertical line, gives 'x' just as the single
    // 179 does.
    static constexpr struct {
        unsigned char first, last;
        char letter;
    } kRanges[] = {
        {176, 176, 'h'}, {177, 178, 'a'}, {179, 179, 'x'}, {180, 182, 'u'}, {183, 184, 'k'},
        {185, 185, 'u'}, {186, 186, 'x'}, {187, 187, 'k'}, {188, 190, 'j'}, {191, 191, 'k'},
        {192, 192, 'm'}, {193, 193, 'v'}, {194, 194, 'w'}, {195, 195, 't'}, {196, 196, 'q'},
        {197, 197, 'n'}, {198, 199, 't'}, {200, 200, 'm'}, {201, 201, 'l'}, {202, 202, 'v'},
        {203, 203, 'w'}, {204, 204, 't'}, {205, 205, 'q'}, {206, 206, 'n'}, {207, 208, 'v'},
        {209, 210, 'w'}, {211, 212, 'm'}, {213, 214, 'l'}, {215, 216, 'n'}, {217, 217, 'j'},
        {218, 218, 'l'}, {219, 219, '0'}, {4, 4, '`'},     {7, 7, '~'},     {249, 250, '~'},
        {248, 248, 'f'}, {241, 241, 'g'}, {242, 242, 'z'}, {243, 243, 'y'}, {227, 227, '{'},
        {156, 156, '}'}, {24, 24, '-'},   {25, 25, '.'},   {26, 26, '+'},   {27, 27, ','},
    };
    for (const auto& r : kRanges) {
        if (code >= r.first && code <= r.last) return r.letter;
    }
    return 0;
}

// Terminfo strings carry delays ("$<5>") that no terminal of today needs.
std::string WithoutDelays(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
            // Jumps to the '>' and lets the loop step past it, so "\x1b[H$<5>" becomes "\x1b[H". A
            // "$<" that is never closed stays as text.
            std::size_t end = s.find('>', i);
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// tigetstr answers null for a capability that is absent and -1 for a name that is no string
// capability; both become "", so callers need only test for empty.
std::string Capability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return WithoutDelays(s);
}

// A capability that is not declared stays empty here and so adds nothing to the sequence it is
// joined to. The result is copied at once because tiparm's buffer is reused by later calls.
std::string WithNumber(const std::string& format, int n) {
    if (format.empty()) return {};
    char* s = tiparm(format.c_str(), n);
    return s ? std::string(s) : std::string();
}

// How bright a PC colour looks, darkest 0: on a terminal without colours
// a cell whose background is brighter than its text shows in reverse.
int Brightness(int pc) {
    // Indexed by PC colour number: blue (1) ranks 1 and green (2) ranks 4. The bright colours rank
    // above all the plain ones, so bright blue is 9. Attribute 0x70 has background 7 over text 0
    // and is reversed; 0x17 has 1 under 7 and is not.
    static constexpr int kOrder[8] = {0, 1, 4, 5, 2, 3, 6, 7};
    return kOrder[pc & 7] + (pc & 8 ? 8 : 0);
}

// Needs form.reset set already. With 8 colours, attribute 0x1E (yellow on blue) becomes reset,
// bold, setaf 3, setab 4. A terminal without a colour count gives a negative number here and takes
// the uncoloured branch.
void FillAttributes(OutputForm& form, int colours) {
    std::string setaf = Capability("setaf");
    std::string setab = Capability("setab");
    std::string bold = Capability("bold");
    std::string blink = Capability("blink");
    std::string reverse = Capability("rev");
    bool coloured = colours >= 8 && !setaf.empty() && !setab.empty();
    for (int a = 0; a < 256; ++a) {
        int fg = a & 0x0F;
        int bg = (a >> 4) & 7;
        std::string& s = form.attribute[a];
        // Each entry starts from the reset, so it gives the same look whatever was sent before it.
        s = form.reset;
        if (a & 0x80) s += blink;
        if (coloured) {
            // With 8 colours the bright ones are the bold ones.
            if (colours < 16 && (fg & 8)) s += bold;
            int ansi = AnsiColour(fg & 7) + (colours >= 16 && (fg & 8) ? 8 : 0);
            s += WithNumber(setaf, ansi);
            s += WithNumber(setab, AnsiColour(bg));
        } else {
            if (fg & 8) s += bold;
            if (Brightness(bg) > Brightness(fg)) s += reverse;
        }
    }
    // The compact ANSI forms may replace the table only if the terminal's own strings equal them
    // byte for byte. The first mismatch ends both loops.
    form.ansiColours = colours >= 16;
    for (int n = 0; n < 16 && form.ansiColours; ++n) {
        // Here n is an ANSI colour number, not a PC one: 1 must give "\x1b[31m" and 9 must give
        // "\x1b[91m".
        std::string want = "\x1b[" + std::to_string(n < 8 ? 30 + n : 90 + n - 8) + "m";
        form.ansiColours = WithNumber(setaf, n) == want;
    }
    for (int n = 0; n < 8 && form.ansiColours; ++n) {
        form.ansiColours = WithNumber(setab, n) == "\x1b[4" + std::to_string(n) + "m";
    }
    form.ansiColours = form.ansiColours && blink == "\x1b[5m";
}

std::string SettingOf(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

OutputForm OutputForm::Xterm() {
    OutputForm form;
    form.reset = "\x1b[0m";
    form.clear = "\x1b[H\x1b[2J";
    for (int a = 0; a < 256; ++a) {
        form.attribute[a] = "\x1b[" + AttributeSgr(static_cast<std::uint8_t>(a)) + "m";
    }
    // UTF-8 has a glyph for each code, so no line-drawing pairs are needed.
    FillGlyphs(form, "UTF-8", "");
    form.hideCursor = "\x1b[?25l";
    form.showCursor = "\x1b[?25h";
    form.cursorShape = "\x1b[%p1%d q";
    form.cursorShapeReset = "\x1b[0 q";
    return form;
}

// Rows and columns count from 1. Terminfo's parameters count from 0, hence the subtraction below.
// The ANSI form leaves out column 1, its default: MoveTo(5, 1) is "\x1b[5H".
std::string OutputForm::MoveTo(int row, int column) const {
    if (ansiCursor) {
        std::string out = "\x1b[" + std::to_string(row);
        if (column != 1) out += ';' + std::to_string(column);
        return out + 'H';
    }
    char* s = tiparm(cup.c_str(), row - 1, column - 1);
    return s ? std::string(s) : std::string();
}

std::string OutputForm::Shape(bool block) const {
    if (cursorShape.empty()) return {};
    if (cursorShape == "\x1b[%p1%d q") return block ? "\x1b[2 q" : "\x1b[4 q";
    return WithNumber(cursorShape, block ? 2 : 4);
}

// Capabilities that were not declared are empty strings and add nothing.
std::string OutputForm::Restore() const {
    std::string out = reset;
    if (usesAlternate) out += endAlternate;
    out += cursorShapeReset;
    out += showCursor;
    return out;
}

std::string OutputForm::LeaveRunScreen() const {
    if (!leaveScreen.empty()) return leaveScreen;
    // The reset comes first because many terminals clear with the current background colour.
    return reset + clear;
}

std::string OutputForm::PlainText(std::string_view cp437) const {
    std::string out;
    for (unsigned char code : cp437) {
        out += alternate[code] ? std::string(1, kAscii[code]) : glyph[code];
    }
    return out;
}

std::string LocaleCharset() {
    // Asks for the environment's locale without changing the one the process runs under. The name
    // is copied before the locale is freed.
    locale_t here = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (here != static_cast<locale_t>(0)) {
        std::string charset = nl_langinfo_l(CODESET, here);
        freelocale(here);
        return charset;
    }
    // A locale named but not installed: its name still tells the set the
    // terminal was set up for ("en_US.ISO-8859-1"), where iconv knows it.
    std::string name = SettingOf("LC_ALL");
    // The first setting that is not empty wins, in the C library's own order.
    if (name.empty()) name = SettingOf("LC_CTYPE");
    if (name.empty()) name = SettingOf("LANG");
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos) {
        return "UTF-8";
    }
    std::size_t dot = name.find('.');
    if (dot != std::string::npos) {
        // The part between '.' and '@': "en_US.ISO-8859-1@euro" gives "ISO-8859-1". Without an '@'
        // the length is huge and substr stops at the end.
        std::string set = name.substr(dot + 1, name.find('@', dot) - dot - 1);
        iconv_t known =
            set.empty() ? reinterpret_cast<iconv_t>(-1) : iconv_open("UTF-8", set.c_str());
        if (known != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(known);
            return set;
        }
    }
    // The formal name of ASCII, the least that can be assumed.
    return "ANSI_X3.4-1968";
}

// Case, dashes and underscores do not count: "ibm-437" compares as "IBM437".
bool IsPcCharset(const std::string& charset) {
    std::string name;
    for (char c : charset) {
        if (c != '-' && c != '_')
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name == "CP437" || name == "IBM437" || name == "437" || name == "CSPC8CODEPAGE437";
}

// Tries the character set first, then the line-drawing set, then ASCII. form.startAlternate must
// be set before the call, as it decides whether the line-drawing set can be used.
void FillGlyphs(OutputForm& form, const std::string& charset, const std::string& acsc) {
    form.usesAlternate = false;
    bool utf8 = charset == "UTF-8" || charset == "utf8";
    bool pcCharset = IsPcCharset(charset);
    // The -1 means no conversion, both for UTF-8, which needs none, and for a set iconv does not
    // know.
    iconv_t convert = utf8 ? reinterpret_cast<iconv_t>(-1) : iconv_open(charset.c_str(), "UTF-8");
    for (int code = 0; code < 256; ++code) {
        std::string& glyph = form.glyph[code];
        form.alternate[code] = false;
        std::string_view unicode = Cp437Glyph(static_cast<unsigned char>(code));
        if (utf8 || (code >= 32 && code < 127)) {
            glyph = code >= 32 && code < 127 ? std::string(1, static_cast<char>(code))
                                             : std::string(unicode);
            if (code == 0) glyph = " ";
            continue;
        }
        if (convert != reinterpret_cast<iconv_t>(-1)) {
            char out[8];
            char* in = const_cast<char*>(unicode.data());
            std::size_t inLeft = unicode.size();
            char* to = out;
            std::size_t outLeft = sizeof out;
            // Puts the converter back in its initial state, so a failed glyph leaves nothing
            // behind for the next.
            iconv(convert, nullptr, nullptr, nullptr, nullptr);
            if (iconv(convert, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1) &&
                inLeft == 0) {
                glyph.assign(out, static_cast<std::size_t>(to - out));
                continue;
            }
        }
        char letter = LineDrawingLetter(static_cast<unsigned char>(code));
        std::size_t pair = std::string::npos;
        // acsc holds pairs of a letter and the terminal's own character for it; an odd last
        // character is ignored. With "qqxx", code 179 has letter 'x', found at index 2, and sends
        // the 'x' at index 3.
        for (std::size_t i = 0; letter != 0 && i + 1 < acsc.size(); i += 2) {
            if (acsc[i] == letter) {
                pair = i;
                break;
            }
        }
        // A line-drawing glyph above 127 is the PC's own font (TERM=ansi):
        // right only where the locale's set is the PC's too.
        if (pair != std::string::npos && (acsc[pair + 1] & 0x80) && !pcCharset) {
            pair = std::string::npos;
        }
        if (pair != std::string::npos && !form.startAlternate.empty()) {
            glyph = std::string(1, acsc[pair + 1]);
            form.alternate[code] = true;
            form.usesAlternate = true;
        } else {
            glyph = std::string(1, kAscii[code]);
        }
    }
    if (convert != reinterpret_cast<iconv_t>(-1)) iconv_close(convert);
}

DescribedOutput DescribeOutput(int fd) {
    DescribedOutput result;
    std::string term = SettingOf("TERM");
    int status = 0;
    if (term.empty()) {
        result.refusal = "TERM is not set: set it to the terminal's type, such as xterm-256color";
        return result;
    }
    // With a status pointer setupterm returns its error; with null it would print a message and
    // exit the program.
    if (setupterm(nullptr, fd, &status) != OK) {
        result.refusal = "the terminal type \"" + term +
                         "\" (TERM) is not known here: install its terminfo entry (Debian's "
                         "ncurses-term holds most) or set TERM to a type the machine knows, "
                         "such as xterm-256color or linux";
        return result;
    }
    OutputForm form;
    form.cup = Capability("cup");
    if (form.cup.empty()) {
        del_curterm(cur_term);
        result.refusal = "the terminal \"" + term +
                         "\" cannot place the cursor, which every screen needs: use a terminal "
                         "that can, such as xterm-256color or linux";
        return result;
    }
    // Only this exact string lets MoveTo write the address itself. It is settled before the clear
    // fallback below, which calls MoveTo.
    form.ansiCursor = form.cup == "\x1b[%i%p1%d;%p2%dH";
    form.reset = Capability("sgr0");
    form.clear = Capability("clear");
    if (form.clear.empty()) form.clear = form.MoveTo(1, 1) + Capability("ed");
    FillAttributes(form, tigetnum(const_cast<char*>("colors")));
    form.startAlternate = Capability("smacs");
    form.endAlternate = Capability("rmacs");
    form.enableAlternate = Capability("enacs");
    FillGlyphs(form, LocaleCharset(), Capability("acsc"));
    // Nothing will switch to the line-drawing set, so it need not be enabled.
    if (!form.usesAlternate) form.enableAlternate.clear();
    form.enterScreen = Capability("smcup");
    // Entering and leaving are kept only as a pair: a screen that could not be left is not
    // entered.
    form.leaveScreen = form.enterScreen.empty() ? "" : Capability("rmcup");
    if (form.leaveScreen.empty()) form.enterScreen.clear();
    form.hideCursor = Capability("civis");
    form.showCursor = Capability("cnorm");
    if (form.hideCursor.empty()) form.showCursor.clear();
    form.cursorShape = Capability("Ss");
    form.cursorShapeReset = form.cursorShape.empty() ? "" : Capability("Se");
    // The form holds copies of the strings, so the entry can go.
    del_curterm(cur_term);
    result.form = std::move(form);
    return result;
}

// Bright colours use the 90s: PC 12, bright red, is 90 + 1 = 91.
int ForegroundSgr(int pc) {
    return (pc & 8 ? 90 : 30) + AnsiColour(pc & 7);
}
int BackgroundSgr(int pc) {
    return 40 + AnsiColour(pc & 7);
}

int AnsiColour(int pc) {
    // Swaps 1 with 4 and 3 with 6, so the same table also turns ANSI numbers back into PC ones.
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[pc & 7];
}

// 0x9F, blinking bright white on blue, gives "0;97;44;5". The leading 0 clears the look before it.
std::string AttributeSgr(std::uint8_t attribute) {
    std::string s = "0;";
    s += std::to_string(ForegroundSgr(attribute & 0x0F));
    s += ';';
    s += std::to_string(BackgroundSgr((attribute >> 4) & 7));
    if (attribute & 0x80) s += ";5";
    return s;
}

bool BlockCursor(int start) {
    return start <= 3;
}

}  // namespace vtl::con
