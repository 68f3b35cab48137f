#include "common/dos/host_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "common/base/error_code.h"
#include "common/dos/host_error.h"

namespace vtl::dos::detail {

void Descriptor::Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
}

int OpenDataFile(const std::filesystem::path& path, int flags, mode_t mode) {
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    // A pipe without a reader, a device that is not there, or a link where
    // the caller takes none.
    if (fd < 0 && (errno == ENXIO || errno == ENODEV || errno == ELOOP)) Throw(err::kPathAccess);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        Throw(err::kPathAccess);
    }
    // Plain files never block; the flag goes so that nothing else sees it.
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);  // only the file status flags count
    return fd;
}

FileIdentity IdentityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool NameHolds(const std::filesystem::path& path, const FileIdentity& file) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && IdentityOf(st) == file;
}

bool PlainFileStat(const std::filesystem::path& path, struct stat& st) {
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        ThrowErrno(errno);
    }
    if (!S_ISREG(st.st_mode)) Throw(err::kPathAccess);
    return true;
}

void WriteAll(int fd, std::string_view bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = offset < 0 ? write(fd, bytes.data() + done, bytes.size() - done)
                               : pwrite(fd, bytes.data() + done, bytes.size() - done,
                                        offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        // A write that takes nothing is a full disk.
        if (n == 0) Throw(err::kDiskFull);
        done += static_cast<std::size_t>(n);
    }
}

namespace {

// The pieces with as few writes as the system allows.
void WriteAllPiecesNow(int fd, std::span<const std::string_view> pieces) {
    std::vector<iovec> vectors;
    vectors.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        if (!piece.empty()) vectors.push_back({const_cast<char*>(piece.data()), piece.size()});
    }
    std::size_t next = 0;
    while (next < vectors.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(vectors.size() - next, IOV_MAX));
        ssize_t n = writev(fd, vectors.data() + next, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        if (n == 0) Throw(err::kDiskFull);
        // Past what was written whole; a piece written in part goes on by itself.
        auto done = static_cast<std::size_t>(n);
        while (next < vectors.size() && done >= vectors[next].iov_len)
            done -= vectors[next++].iov_len;
        if (done > 0) {
            WriteAll(fd, std::string_view(static_cast<const char*>(vectors[next].iov_base) + done,
                                          vectors[next].iov_len - done));
            ++next;
        }
    }
}

}  // namespace

void WriteAllPieces(int fd, std::span<const std::string_view> pieces) {
    // The disk starts on each megabyte while the next one is written, so the
    // flush that follows has less left to wait for.
    constexpr std::size_t kFlushStep = 1 << 20;
    // A piece larger than that (a whole file in one) goes in steps too.
    std::vector<std::string_view> steps;
    for (std::string_view piece : pieces) {
        for (; piece.size() > kFlushStep; piece.remove_prefix(kFlushStep))
            steps.push_back(piece.substr(0, kFlushStep));
        steps.push_back(piece);
    }
    pieces = steps;
    off_t at = lseek(fd, 0, SEEK_CUR);
    std::size_t first = 0;
    std::size_t gathered = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        gathered += pieces[i].size();
        if (gathered < kFlushStep && i + 1 < pieces.size()) continue;
        WriteAllPiecesNow(fd, pieces.subspan(first, i + 1 - first));
        // Only a hint: where the filesystem cannot, the flush does it all.
        if (at >= 0) sync_file_range(fd, at, static_cast<off_t>(gathered), SYNC_FILE_RANGE_WRITE);
        at += static_cast<off_t>(gathered);
        first = i + 1;
        gathered = 0;
    }
}

void WriteWhole(int fd, std::string_view bytes, off_t offset) {
    struct stat before {};
    bool known = fstat(fd, &before) == 0;
    try {
        WriteAll(fd, bytes, offset);
    } catch (const ErrorCode&) {
        struct stat after {};
        if (known && fstat(fd, &after) == 0 && after.st_size > before.st_size) {
            if (ftruncate(fd, before.st_size) != 0) {
                // Nothing more to be done: the failure itself is reported.
            }
        }
        throw;
    }
}

std::size_t ReadAt(int fd, char* buffer, std::size_t count, off_t offset) {
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = pread(fd, buffer + done, count - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::string ReadRest(int fd) {
    std::string result;
    char block[65536];
    for (;;) {
        ssize_t n = read(fd, block, sizeof block);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        if (n == 0) break;
        result.append(block, static_cast<std::size_t>(n));
    }
    return result;
}

void SyncFile(int fd) {
    if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

void SyncDirectory(const std::filesystem::path& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the rename has happened; a directory we cannot open stays unsynced
    fsync(fd);
    close(fd);
}

}  // namespace vtl::dos::detail
