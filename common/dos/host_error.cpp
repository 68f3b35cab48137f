/*
 * Turns errno values into the suite's error codes and throws them, and checks a directory's write
 * bits before its entries are changed.
 */
#include "common/dos/host_error.h"

#include <cerrno>

#include "common/base/error_code.h"

namespace vtl::dos::detail {

int CodeForErrno(int error) {
    switch (error) {
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return err::kDiskFull;
        case EMFILE:
        case ENFILE:
            return err::kTooManyFiles;
        case EIO:
            return err::kDeviceIO;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return err::kPermissionDenied;
        case ENAMETOOLONG:
        case EINVAL:
            return err::kBadFileName;
        case ENOENT:
            return err::kFileNotFound;
        case ENOTDIR:
            return err::kPathNotFound;
        case EEXIST:
        case ENOTEMPTY:
            return err::kFileExists;
        case EXDEV:
            return err::kRenameAcrossDisks;
        case EISDIR:
            return err::kPathAccess;
        case EBADF:
            return err::kBadFileNumber;
        case ENOMEM:
            return err::kOutOfMemory;
        // ENXIO, ENODEV and ELOOP would land here, so OpenDataFile picks them out first and throws
        // kPathAccess itself.
        default:
            return err::kIllegalCall;
    }
}

void ThrowErrno(int error) {
    Throw(CodeForErrno(error));
}

void RequireWritableDirectory(const std::filesystem::path& directory) {
    struct stat st {};
    if (stat(directory.c_str(), &st) != 0) {
        // What is missing here is a directory, so ENOENT must not go through CodeForErrno, which
        // would call it a missing file.
        Throw(errno == ENOENT ? err::kPathNotFound : CodeForErrno(errno));
    }
    // Mode 0555 is refused; 0755 passes for any user, so the later operation can still fail.
    if (IsReadOnly(st)) Throw(err::kPermissionDenied);
}

}  // namespace vtl::dos::detail
