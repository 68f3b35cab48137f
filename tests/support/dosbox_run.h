// Runs the real DOSBox headless, the authority on the names it shows and
// the files it reaches: no display and no sound (SDL's dummy drivers), HOME
// in a scratch folder of the test, since DOSBox writes its own
// configuration there, and a configuration of the test's own whose
// [autoexec] mounts the drives, runs the commands and leaves.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vtl::test {

// The dosbox program on PATH; empty when it is not installed.
std::filesystem::path DosboxProgram();

struct DosboxMount {
    char letter;
    std::filesystem::path folder;
};

struct DosboxRun {
    int status = -1;  // exit status; -1 when it had to be killed
    std::string log;  // what it wrote on standard output and error
};

// Runs DOSBox with `mounts` and then `commands`, from a batch file on a
// drive Y: of its own (a "%" in a command must be written "%%"), then
// "exit". DOSBox is killed
// after `timeoutSeconds` (it does not leave on SIGTERM while a DOS program
// loops). `scratch` holds its configuration and its HOME.
DosboxRun RunDosbox(const std::filesystem::path& scratch, const std::vector<DosboxMount>& mounts,
                    const std::vector<std::string>& commands, int timeoutSeconds = 60);

// A whole file's bytes; empty when it cannot be read.
std::string ReadWhole(const std::filesystem::path& file);

// The non-empty lines of what DOSBox wrote (CR LF between lines).
std::vector<std::string> DosLines(const std::string& text);

// A command as a line of the batch file: "%" doubled.
std::string BatchLine(const std::string& command);

// What DOSBox's rule says DIR /B and DIR /AD /B list for a host folder read
// in `readOrder` ("." and ".." left out): every name it lists, dot-files
// included, those of folders (a name ending in a dot is a folder when the
// entry it reaches is one, a link when it leads to one), and what the
// suite's search lists of them (no dot-files).
struct DosboxListing {
    std::vector<std::string> names;
    std::vector<std::string> folders;
    std::vector<std::string> suite;
};
DosboxListing ExpectedListing(const std::filesystem::path& folder,
                              const std::vector<std::string>& readOrder);

// A host or DOS name in double quotes, bytes outside printable ASCII as
// \xNN; names so shown, blank between them.
std::string ShownName(const std::string& name);
std::string ShownNames(const std::vector<std::string>& names);

// What only one of two lists of names holds, as "only DOSBox: ...; only
// ours: ..."; empty when they hold the same names.
std::string ListDifference(const std::vector<std::string>& dosbox,
                           const std::vector<std::string>& ours);

// A folder's host names in the order its directory read gives them, "." and
// ".." included: the order DOSBox names them in.
std::vector<std::string> ReadOrder(const std::filesystem::path& dir);

// Whether DOSBox's shell takes a name as it stands on a command line (no
// redirection or quote in it).
bool ShellSafe(const std::string& dosName);

}  // namespace vtl::test
