// Where the suite's own programs and help files lie: beside the running
// program (the build puts them all in one directory), else where an install
// put them, found from the running program's own place in the install layout
// and then at the place the install was configured for (a program copied out
// of its install still finds its siblings).
#pragma once

#include <filesystem>
#include <vector>

namespace vtl::dos {

// The directories that may hold the suite's programs, in the order they are searched.
std::vector<std::filesystem::path> SuiteProgramDirectories();

// The directories that may hold the suite's help files, in the order they are searched.
std::vector<std::filesystem::path> SuiteDataDirectories();

}  // namespace vtl::dos
