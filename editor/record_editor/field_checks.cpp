/*
 * Tests a typed path or file name on the disk and leaves the decision to the user when a test
 * fails. CheckPath builds the names to test: a path is tried as a directory and then together with
 * the record's stored file, while a file is tried in the record's stored path. Failures travel as
 * error codes, which ShowPathWarning turns into a window; the key pressed there ends up in the
 * CheckResult through Answer.
 */
#include "editor/record_editor/field_checks.h"

#include <string>
#include <vector>

#include "common/base/error_code.h"
#include "common/base/text.h"
#include "common/console/console.h"
#include "common/console/tones.h"
#include "common/dos/drives.h"
#include "common/dos/files.h"
#include "editor/record_editor/record_fields.h"
#include "editor/widgets/digits.h"
#include "editor/widgets/line_editor.h"
#include "editor/widgets/message_window.h"
#include "editor/widgets/shown_text.h"

namespace vtl::editor {
namespace {

void WarningTones() {
    con::Signal(con::tones::kDriveError);
}

// Diskette drives are left alone: no diskette has to be in the drive.
bool OnDiskette(std::string_view text) {
    if (text.empty()) return false;
    const char c = text[0];
    return c == 'A' || c == 'a' || c == 'B' || c == 'b';
}

// A drive named at the front of a path ("D:..."), or 0.
char DriveOf(std::string_view path) {
    // "d:\X" gives 'D', while "\X" and a lone "D" give 0.
    return path.size() >= 2 && path[1] == ':' ? AsciiCapital(path[0]) : 0;
}

// Changes into the directory and back; a drive named in the path keeps the
// current directory it had. Throws the error code of a failed change.
void TryDirectory(const EditorState& s, const std::string& directory) {
    // DOS keeps a current directory for each drive, so the one of the named drive is noted before
    // the change and set again after it. Without a drive name the note stays empty and only the
    // start directory is restored. A failed change skips both restoring steps, and CheckPath then
    // goes back to the start directory itself.
    const char drive = DriveOf(directory);
    if (drive != 0) dos::ProbeDrive(drive);
    std::string kept;
    if (drive != 0) kept = std::string(1, drive) + ":" + dos::CurrentDirectory(drive);
    dos::ChangeDirectory(directory);
    if (!kept.empty()) dos::ChangeDirectory(kept);
    dos::ChangeDirectory(s.startDirectory);
}

// The existence test of one file: 58 when it is there.
int FileTestCode(const std::string& name) {
    // A thrown code becomes a returned one, so TestFile has a single value to compare, whether the
    // drive or the file was the trouble.
    try {
        const char drive = DriveOf(name);
        if (drive != 0) dos::ProbeDrive(drive);
        return dos::ExistenceTest(name);
    } catch (const ErrorCode& e) {
        return e.code();
    }
}

// The user's answer to a warning: Enter keeps the value, Esc refuses it,
// Alt+F refuses it and asks for the file finder.
void Answer(CheckResult& result, WarningAnswer answer) {
    // A later answer replaces an earlier one: a path kept at its own warning can still be refused
    // at the warning about the stored file.
    result.store = answer == WarningAnswer::kKeep;
    if (answer == WarningAnswer::kFindFiles) result.findFiles = true;
}

// The file trap: a file that is there passes, anything else brings the
// warning of `kind`.
void TestFile(EditorState& s, CheckResult& result, WarningKind kind, const std::string& path,
              std::string_view file) {
    // Twelve characters hold a full DOS name: 8, the dot and 3.
    const std::string_view head = file.substr(0, 12);
    // Looks for the first dot or blank. "EDIT.COM" stops at the dot, index 4, and is tested as it
    // stands; "EDIT /X" stops at the blank, also index 4, and is tested as "EDIT". With neither,
    // the index ends at the length, which the size test below catches before the text is read
    // there.
    std::size_t stop = 0;
    while (stop < head.size() && head[stop] != '.' && head[stop] != ' ') ++stop;
    const bool hasExtension = stop < head.size() && head[stop] == '.';
    const std::string name = hasExtension ? std::string(head) : std::string(head.substr(0, stop));
    const std::string full = path + name;
    if (OnDiskette(full)) return;

    int code = 0;
    if (hasExtension) {
        // A name with an extension can still carry blanks behind it, as in a padded field; a name
        // without one was already cut at the first blank.
        code = FileTestCode(std::string(TrimRight(full)));
    } else {
        // Without an extension it must be a program DOS runs by its name alone.
        code = FileTestCode(full + ".com");
        // The .exe test runs only when the .com test did not find the file, and its code is then
        // the one the warning explains.
        if (code != err::kFileExists) code = FileTestCode(full + ".exe");
    }
    if (code == err::kFileExists) return;
    WarningTones();
    Answer(result, ShowPathWarning(s, kind, code, file));
}

void Line(int row, int column, std::string_view text) {
    con::Locate(row, column, 0);
    con::Print(text);
}

// Gives at most four lines, for rows 14 to 17, as the key help starts on row 18. A code not listed
// gives none, and the window then shows only the key help and the closing warning.
std::vector<std::string> TypedPathLines(int error) {
    switch (error) {
        case err::kDeviceTimeout:
        case err::kPathNotFound:
            return {
                "The Path you selected was not found. ", "Please check your input. You MUST     ",
                "correct this or the use of this Menu  ", "Selection will fail.                  "};
        case err::kBadFileName:
            return {"The Path you typed is NOT in a valid  ",
                    "FORMAT.  If not corrected, the use of ",
                    "this Menu Selection will fail.        ", std::string(38, ' ')};
        case err::kDeviceUnavailable:
        case err::kDiskNotReady:
            return {"The Drive you selected is either not  ",
                    "ready or doesn't exist.  Check your   ",
                    "input.                                ", std::string(38, ' ')};
        default:
            return {};
    }
}

// Kinds 2 and 3; the first line of a missing file names it (drawn by the caller).
std::vector<std::string> FileLines(WarningKind kind, int error) {
    const bool stored = kind == WarningKind::kStoredFileInPath;
    const std::string notInPath[] = {"is not in this path. If not corrected,      ",
                                     "the use of this Menu Selection will fail.   ",
                                     std::string(44, ' ')};
    const std::vector<std::string> doorOpen{"The Diskette door is open or the diskette  ",
                                            "is not in the drive.                       ",
                                            std::string(43, ' '), std::string(43, ' ')};
    // The empty first line is a mark that ShowPathWarning replaces with the file's name. A path
    // that was not found counts as a missing file only for the stored file; for a typed file the
    // same code brings the text further down, which blames the record's path.
    if (error == err::kFileNotFound || (stored && error == err::kPathNotFound))
        return {"", notInPath[0], notInPath[1], notInPath[2]};
    if (error == err::kBadFileName) {
        if (stored)
            return {"The File or Path Name in this record is not",
                    "in a valid FORMAT.  If not corrected, the  ",
                    "use of this Menu Selection will fail.      ", std::string(43, ' ')};
        return {"The File or Path Name in this record is not",
                "in a valid FORMAT.  You MUST correct this  ",
                "or the use of this Menu Selection will fail.", std::string(43, ' ')};
    }
    if (error == err::kDiskNotReady) return doorOpen;
    if (stored && error == err::kDeviceUnavailable)
        return {"The Disk(ette) Drive that you selected does",
                "not exist.  You MUST correct this or the   ",
                "use of this Menu Selection will fail.      ", std::string(43, ' ')};
    if (!stored && (error == err::kDeviceUnavailable || error == err::kPathNotFound))
        return {"The Path listed in this record was not     ",
                "found.  You MUST correct this or the use of",
                "this Menu Selection will fail.             ", std::string(43, ' ')};
    return {};
}

}  // namespace

CheckResult CheckPath(EditorState& s, int field, std::string_view typed) {
    s.location = "CKPT";
    // Starts out as accepted with the text as typed, so a value that no test objects to passes,
    // and an empty one can clear the field.
    CheckResult result{true, std::string(typed), false};
    if (typed.empty()) return result;

    if (field == field::kPath) {
        std::string pathUnderTest(TrimBlanks(typed));
        // Three forms come from one path. "C:\DOS" is joined with file names as "C:\DOS\", and is
        // tried and stored as "C:\DOS". "C:\" is stored as "C:" but tried as "C:\", because "C:"
        // alone would mean the drive's current directory and not its root.
        if (pathUnderTest.empty() || pathUnderTest.back() != '\\') pathUnderTest += '\\';
        std::string directory = pathUnderTest.substr(0, pathUnderTest.size() - 1);
        if (directory.size() < 3) directory += '\\';
        result.text = pathUnderTest.substr(0, pathUnderTest.size() - 1);
        if (!OnDiskette(directory)) {
            try {
                TryDirectory(s, directory);
            } catch (const ErrorCode& e) {
                // The path trap: warn, and go on with the user's answer.
                WarningTones();
                Answer(result, ShowPathWarning(s, WarningKind::kTypedPath, e.code(), typed));
                // Never leave the disk tests anywhere but where the editor started.
                try {
                    // A failure of this step is dropped, so that the user's answer still counts.
                    dos::ChangeDirectory(s.startDirectory);
                } catch (const ErrorCode&) {
                }
                if (!result.store) return result;
            }
            // Also reached when the user kept a path that failed, so a second warning can follow
            // the first. Without a stored file there is nothing to join to the path.
            if (!TrimRight(s.recordBuffer.File()).empty())
                TestFile(s, result, WarningKind::kStoredFileInPath, pathUnderTest,
                         s.recordBuffer.File());
        }
    } else {
        // The path is stored without its ending backslash, so one is put back: "C:\DOS" and "EDIT"
        // are tested as "C:\DOS\EDIT.com" and then with ".exe".
        const std::string pathUnderTest = std::string(TrimRight(s.recordBuffer.Path())) + "\\";
        TestFile(s, result, WarningKind::kTypedFile, pathUnderTest, typed);
    }
    return result;
}

// Waits until one of the three offered keys is pressed. The file name is shown only when the code
// means a missing file.
WarningAnswer ShowPathWarning(EditorState& s, WarningKind kind, int error, std::string_view file) {
    s.location = "PED1";
    MessageWindow(s, 13, 9, 10);
    const ColourScheme& c = s.colours;
    con::SetColours(c.background, c.text);
    if (kind == WarningKind::kTypedPath) {
        int row = 14;
        for (const std::string& l : TypedPathLines(error)) Line(row++, 15, l);
    } else {
        const std::vector<std::string> lines = FileLines(kind, error);
        int row = 14;
        for (const std::string& l : lines) {
            // Only the first row is checked for the mark, so an empty line further down would be
            // printed as plain text.
            if (row == 14 && l.empty()) {
                // The missing file by name, in the colours that make it stand out.
                const bool stored = kind == WarningKind::kStoredFileInPath;
                Line(row, 12,
                     stored ? "The File listed in this record: "
                            : "The File Name that you entered: ");
                // The two colours are swapped for the name alone and swapped back before the next
                // line is drawn.
                con::SetColours(c.text, c.background);
                con::Print(ShownText(TrimRight(file)));
                con::SetColours(c.background, c.text);
            } else {
                Line(row, 12, l);
            }
            ++row;
        }
    }
    con::SetColours(c.key, c.text);
    Line(18, 12, "[Alt+F] for help finding the Path or File.");
    Line(19, 12, "[Esc] to re-enter the data.           ");
    Line(20, 12, "[ENTER] to save the data as it is.    ");
    con::SetColours(c.background + con::kBlink, c.text);
    Line(22, 15, "WARNING!!! Invalid data in this field ");
    Line(23, 15, "will cause errors.                    ");

    // Refusal is set in advance, so Esc only has to leave the loop; keys other than the three are
    // read and ignored.
    WarningAnswer answer = WarningAnswer::kRefuse;
    for (;;) {
        const Key k = ReadKey(s);
        if (k == keys::kEnter) {
            answer = WarningAnswer::kKeep;
            break;
        }
        if (k == keys::kEsc) break;
        if (k == keys::kAltF) {
            answer = WarningAnswer::kFindFiles;
            break;
        }
    }
    // Reached after each of the three answers, so the base page is shown again whichever key ended
    // the wait.
    ShowBasePage(s);
    return answer;
}

}  // namespace vtl::editor
