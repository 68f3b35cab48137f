// Every call of the layer that changes something on disk (creating, writing,
// renaming, linking or removing a file) passes here first, so that the crash
// safety of the programs can be tried at each such point.
//
// Tests set VTL_TEST_CHANGES to a log file: every change appends one line to
// it ("program what host-path"), counted over all programs of the run. With
// VTL_TEST_KILL_AT=n, the change that would write line n kills the program
// instead (SIGKILL), before it is made; with VTL_TEST_STOP_AT=n that change
// stops the program (SIGSTOP) until it is continued, and is then made, so a
// test can change the files under it at that moment. Unset, nothing is
// logged.
#pragma once

#include <filesystem>
#include <string_view>

namespace vtl::dos::detail {

void NoteChange(std::string_view what, const std::filesystem::path& path);

}  // namespace vtl::dos::detail
