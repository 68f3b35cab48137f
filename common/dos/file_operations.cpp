// Whole-file operations: appending a line, rename, delete, the existence
// test, reading a file at once.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/base/error_code.h"
#include "common/dos/change_points.h"
#include "common/dos/dos_paths.h"
#include "common/dos/dos_state.h"
#include "common/dos/files.h"
#include "common/dos/host_error.h"
#include "common/dos/host_io.h"

namespace vtl::dos {
using namespace detail;

namespace {

constexpr mode_t kNewFileMode = 0666;

// Moves `from` to `to` only when `to` does not exist, atomically where the
// filesystem allows it.
void RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    NoteChange("rename", from);
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) ThrowErrno(errno);
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0) Throw(err::kFileExists);
    if (rename(from.c_str(), to.c_str()) != 0) ThrowErrno(errno);
}

// Whether a DOS name names a directory (a link counts as what it points to).
bool IsDirectoryName(std::string_view dosName) {
    ResolvedPath where = Resolve(dosName);
    struct stat st {};
    return where.exists && stat(where.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void AppendLine(std::string_view dosName, std::string_view line) {
    ResolvedPath where = Resolve(dosName);
    struct stat st {};
    if (PlainFileStat(where.host, st)) {
        if (IsReadOnly(st)) Throw(err::kPermissionDenied);
    } else {
        RequireWritableDirectory(where.host.parent_path());
    }
    NoteChange("append", where.host);
    Descriptor fd(
        OpenDataFile(where.host, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, kNewFileMode));
    if (fd.get() < 0) ThrowErrno(errno);
    std::string text(line);
    text += "\r\n";
    WriteWhole(fd.get(), text);
}

void Rename(std::string_view from, std::string_view to) {
    if (DriveOf(from) != DriveOf(to)) Throw(err::kRenameAcrossDisks);
    ResolvedPath source = Resolve(from);
    if (!source.exists || source.root) Throw(err::kFileNotFound);
    ResolvedPath target = Resolve(to);
    // Also when both name the same entry: a rename never lands on a name
    // that is present, which is what the existence test relies on.
    if (target.exists) Throw(err::kFileExists);
    // DOS renames a read-only file; only the directories must be writable.
    RequireWritableDirectory(source.host.parent_path());
    RequireWritableDirectory(target.host.parent_path());
    RenameNoReplace(source.host, target.host);
}

void Delete(std::string_view dosName) {
    ResolvedPath where = Resolve(dosName);
    if (!where.exists || where.root) Throw(err::kFileNotFound);
    struct stat st {};
    if (stat(where.host.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) Throw(err::kPathAccess);
        if (IsReadOnly(st)) Throw(err::kPermissionDenied);
    }
    RequireWritableDirectory(where.host.parent_path());
    NoteChange("delete", where.host);
    if (unlink(where.host.c_str()) != 0) ThrowErrno(errno);
}

int ExistenceTest(std::string_view dosName) {
    try {
        // A directory is no file: it is missing as one.
        if (IsDirectoryName(dosName)) return err::kFileNotFound;
        Rename(dosName, dosName);
    } catch (const ErrorCode& e) {
        return e.code();
    }
    return 0;  // not reached: a name is always present after itself
}

bool Exists(std::string_view dosName) {
    try {
        return Resolve(dosName).exists && !IsDirectoryName(dosName);
    } catch (const ErrorCode&) {
        return false;
    }
}

bool IsLink(std::string_view dosName) {
    try {
        ResolvedPath where = Resolve(dosName);
        struct stat st {};
        return where.exists && lstat(where.host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    } catch (const ErrorCode&) {
        return false;
    }
}

std::string ReadWholeFile(std::string_view dosName) {
    ResolvedPath where = Resolve(dosName);
    if (!where.exists) return {};
    Descriptor fd(OpenDataFile(where.host, O_RDONLY));
    if (fd.get() < 0) {
        if (errno == ENOENT) return {};  // a dangling link holds nothing
        ThrowErrno(errno);
    }
    return ReadRest(fd.get());
}

}  // namespace vtl::dos
