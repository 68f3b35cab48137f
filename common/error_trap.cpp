#include "common/error_trap.h"

#include "common/console/console.h"
#include "common/dos/files.h"

namespace vtl {
namespace {

constexpr std::string_view kEditorProgramWord = "VTLEDIT ";
constexpr std::string_view kMaintenanceProgramWord = "VTLFM";
constexpr std::string_view kFatalText = "FATAL PROGRAM ERROR ";
constexpr double kFatalPauseSeconds = 4;

}  // namespace

std::string TrapLine(std::string_view programWord, std::string_view location, int code) {
    std::string line(programWord);
    line += '/';
    line += location;
    line += '/';
    line += con::FormatNumber(code);
    return line;
}

// The trap must end the program whatever else fails on the way: a screen or
// file failure inside it is passed over, and one while writing the log (the
// disk that failed may hold it) leaves the screen line as the only report.
void EditorFatalTrap(const ColourScheme& colours, std::string_view location, int code) {
    std::string line = TrapLine(kEditorProgramWord, location, code);
    try {
        con::SetColours(colours.key);
        con::Locate(1, 1);
        con::Print(line);
        con::KeepOnLeaving(1);
        con::Locate(16, 5);
    } catch (...) {
    }
    try {
        dos::CloseAll();
    } catch (...) {
    }
    try {
        dos::AppendLine(kErrorLogFile, line);
    } catch (...) {
    }
}

void MaintenanceFatalTrap(std::string_view location, int code, std::string_view modeWord,
                          std::string_view flagWords, std::string_view menuName) {
    std::string line(kFatalText);
    line += kMaintenanceProgramWord;
    line += ' ';
    line += location;
    line += ' ';
    line += con::FormatNumber(code);
    line += modeWord;
    line += '/';
    line += flagWords;
    line += menuName;
    try {
        con::SetTextMode(0, 0);
        con::SetColours(7, 0, 0);
        con::Clear();
        con::Locate(1, 1);
        con::PrintLine(line);
        con::KeepOnLeaving(1);
        con::Pause(kFatalPauseSeconds);
    } catch (...) {
    }
}

}  // namespace vtl
