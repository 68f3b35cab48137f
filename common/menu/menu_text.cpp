#include "common/menu/menu_text.h"

#include <cstdio>

#include "common/base/text.h"
#include "common/console/cp437.h"
#include "common/menu/menu_records.h"

namespace vtl {

namespace {

constexpr char kQuote = '"';
constexpr char kBackslash = '\\';
constexpr char kComment = '#';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kHighestLevel = 100;

constexpr std::size_t kMenuField = 0;
constexpr std::size_t kLevelField = 4;
constexpr std::size_t kCpField = 5;

// A byte a reader can see and an editor keeps as it is.
bool Showable(unsigned char c) {
    return c >= 32 && c != 127 && c != 255;
}

bool IsLevel(std::string_view level) {
    if (level == kDeletedMark) return true;
    if (level.empty() || level.size() > 3) return false;
    for (char c : level) {
        if (c < '0' || c > '9') return false;
    }
    return LevelValue(level) <= kHighestLevel;
}

// The CP fields the record editor writes: its Alt+C and Alt+P switch "C"
// and "P" on and off, also over a flag VTLFM set ("OI", "OM").
bool IsCp(std::string_view cp) {
    const std::string padded = PaddedTo(cp, menu_record::kCp.width);
    return std::string_view(" CO").find(padded[0]) != std::string_view::npos &&
           std::string_view(" PIM").find(padded[1]) != std::string_view::npos;
}

// What a plain field of that place may not hold, in words; empty when it
// may hold `bytes` (CP437, trailing blanks gone).
std::string RuleProblem(std::size_t field, std::string_view bytes) {
    if (field == kLevelField && !IsLevel(bytes)) {
        return "level \"" + con::Cp437ToUtf8(bytes) +
               "\" is neither a number from 0 to 100 nor DEL";
    }
    if (field == kCpField && !IsCp(bytes)) {
        return "CP field \"" + con::Cp437ToUtf8(bytes) +
               "\" is none the editor writes (C or a blank, then P or a blank; or OI, OM)";
    }
    return "";
}

// The field reads back from plain text as it stands.
bool Plain(std::size_t field, std::string_view text) {
    for (char c : text) {
        if (!Showable(static_cast<unsigned char>(c))) return false;
    }
    if (!text.empty() && text[0] == kQuote) return false;
    if (field == kMenuField && !text.empty() && text[0] == kComment) return false;
    return RuleProblem(field, text).empty();
}

std::string QuotedField(std::string_view text) {
    std::string out(1, kQuote);
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == kQuote || c == kBackslash) {
            out += kBackslash;
            out += c;
        } else if (!Showable(b)) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += con::Cp437Glyph(b);
        }
    }
    return out + kQuote;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string CodePoint(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// One field of a line: its bytes, or the problems found (added to `out`).
struct FieldReader {
    std::int64_t line;
    std::vector<TextProblem>& out;

    void Problem(std::string text) { out.push_back({line, std::move(text)}); }

    // A UTF-8 character as its CP437 code, or -1 with the problem reported.
    int Code(std::string_view text, std::size_t& at, const char* name) {
        const auto [c, length] = con::DecodeUtf8(text, at);
        const std::string shown(text.substr(at, length));
        at += length;
        if (c == 0xFFFD && length == 1) {
            Problem("the " + std::string(name) + " is not UTF-8 text");
            return -1;
        }
        if (c < 32 || c == 127) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
            Problem("control character " + CodePoint(c) + " in the " + name + ": write it as " +
                    hex + " in a quoted field");
            return -1;
        }
        const int code = con::UnicodeToCp437(c);
        if (code < 0) {
            Problem("character " + CodePoint(c) + " \"" + shown + "\" in the " + name +
                    " has no code page 437 code");
        }
        return code;
    }

    // The bytes of a quoted field; `text` starts with the quote.
    bool Quoted(std::string_view text, const char* name, std::string& bytes) {
        bool good = true;
        std::size_t at = 1;
        for (;;) {
            if (at >= text.size()) {
                Problem("the quoted " + std::string(name) + " has no closing quote");
                return false;
            }
            const char c = text[at];
            if (c == kQuote) {
                ++at;
                break;
            }
            if (c != kBackslash) {
                const int code = Code(text, at, name);
                if (code < 0)
                    good = false;
                else
                    bytes += static_cast<char>(code);
                continue;
            }
            const char next = at + 1 < text.size() ? text[at + 1] : '\0';
            if (next == kBackslash || next == kQuote) {
                bytes += next;
                at += 2;
            } else if (next == 'x' && at + 3 < text.size() && HexDigit(text[at + 2]) >= 0 &&
                       HexDigit(text[at + 3]) >= 0) {
                bytes += static_cast<char>(HexDigit(text[at + 2]) * 16 + HexDigit(text[at + 3]));
                at += 4;
            } else {
                Problem("\"" + std::string(text.substr(at, next == 'x' ? 4 : 2)) +
                        "\" in the quoted " + name +
                        " is no escape (\\xHH for a byte, \\\\ for \\, \\\" for \")");
                good = false;
                at += next == '\0' ? 1 : 2;
            }
        }
        // Blanks after the closing quote are trailing blanks, which editors
        // may leave or strip.
        if (!TrimRight(text.substr(at)).empty()) {
            Problem("the quoted " + std::string(name) + " goes on after its closing quote");
            good = false;
        }
        return good;
    }

    bool Plain(std::size_t field, std::string_view text, std::string& bytes) {
        bool good = true;
        for (std::size_t at = 0; at < text.size();) {
            const int code = Code(text, at, kTextFields[field].name);
            if (code < 0)
                good = false;
            else
                bytes += static_cast<char>(code);
        }
        if (!good) return false;
        const std::string problem = RuleProblem(field, TrimRight(bytes));
        if (!problem.empty()) {
            Problem(problem);
            return false;
        }
        return true;
    }

    // Reads field `field`; false when it has a problem.
    bool Read(std::size_t field, std::string_view text, std::string& bytes) {
        const TextField& f = kTextFields[field];
        const bool quoted = !text.empty() && text[0] == kQuote;
        if (!(quoted ? Quoted(text, f.name, bytes) : Plain(field, text, bytes))) return false;
        // Trailing blanks are the padding of every field.
        const std::size_t width = TrimRight(bytes).size();
        if (width > f.place.width) {
            Problem("the " + std::string(f.name) + " \"" + std::string(TrimRight(text)) + "\" is " +
                    std::to_string(width) + " characters, its place holds " +
                    std::to_string(f.place.width));
            return false;
        }
        return true;
    }
};

}  // namespace

std::string ShownField(std::size_t field, std::string_view bytes) {
    const std::string_view text = TrimRight(bytes);
    if (Plain(field, text)) return kQuote + con::Cp437ToUtf8(text) + kQuote;
    return QuotedField(text);
}

std::string RecordLine(std::string_view record) {
    // No line is blank: a blank level is quoted.
    std::string line;
    for (std::size_t i = 0; i < std::size(kTextFields); ++i) {
        const std::string_view text = TrimRight(FieldIn(record, kTextFields[i].place));
        if (i > 0) line += '\t';
        line += Plain(i, text) ? con::Cp437ToUtf8(text) : QuotedField(text);
    }
    return line + '\n';
}

std::string MenuListing(std::string_view data) {
    std::string out;
    const std::int64_t records = WholeRecords(data);
    for (std::int64_t n = 1; n <= records; ++n) out += RecordLine(RecordAt(data, n));
    const std::size_t rest = data.size() % menu_record::kLength;
    if (rest != 0) {
        out += "# " + std::to_string(rest) + " bytes after record " + std::to_string(records) +
               " are no whole record; an import keeps those of the file it replaces\n";
    }
    return out;
}

MenuText ReadMenuText(std::string_view text) {
    MenuText result;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::int64_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (line[0] == kComment) continue;

        FieldReader reader{lineNumber, result.problems};
        std::vector<std::string_view> parts;
        for (std::size_t at = 0;;) {
            const std::size_t tab = line.find('\t', at);
            parts.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
            if (tab == std::string_view::npos) break;
            at = tab + 1;
        }
        MenuRecord record;
        bool good = true;
        // Fields missing at the end of the line are blank, and must be
        // able to be blank.
        for (std::size_t field = 0; field < std::size(kTextFields); ++field) {
            std::string bytes;
            if (!reader.Read(field, field < parts.size() ? parts[field] : "", bytes)) {
                good = false;
                continue;
            }
            // The bytes as given, blank-padded to the field's width.
            record.Set(kTextFields[field].place, bytes);
        }
        // Blanks and tabs at the end of a line are what an editor leaves;
        // anything more is a field too many.
        for (std::size_t field = std::size(kTextFields); field < parts.size(); ++field) {
            if (TrimRight(parts[field]).empty()) continue;
            std::string rest;
            for (std::size_t i = field; i < parts.size(); ++i) {
                rest += (i > field ? "\t" : "") + std::string(parts[i]);
            }
            rest.erase(rest.find_last_not_of(" \t") + 1);
            reader.Problem("an extra field \"" + rest + "\" after the seventh (parameters)");
            good = false;
            break;
        }
        if (!good) continue;
        result.records.emplace_back(record.Bytes());
        result.lines.push_back(lineNumber);
    }
    return result;
}

}  // namespace vtl
