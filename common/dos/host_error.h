// Host failures turned into the suite's error codes, and the DOS read-only
// attribute over host permission bits.
#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace vtl::dos::detail {

int CodeForErrno(int error);
[[noreturn]] void ThrowErrno(int error);

// A file or directory without any write permission bit carries the DOS
// read-only attribute, whoever runs the program (root included).
inline bool IsReadOnly(const struct stat& st) {
    return (st.st_mode & 0222) == 0;
}

// 70 when entries cannot be created, deleted or renamed in `directory`.
void RequireWritableDirectory(const std::filesystem::path& directory);

}  // namespace vtl::dos::detail
