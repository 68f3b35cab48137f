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

}  // namespace vtl::test
