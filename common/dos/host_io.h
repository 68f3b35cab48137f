// Whole reads and writes on host file descriptors: a short write is a full
// disk, never silently accepted.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "common/dos/files.h"

namespace vtl::dos::detail {

// A host file descriptor closed when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void Reset(int fd = -1);

  private:
    int fd_;
};

// Opens a host file that the suite reads or writes as data. A pipe, socket
// or device is opened without waiting for the other end and refused with
// 75, as a directory is, so that no open or read can hang. Returns -1 with
// errno set when the open itself fails.
int OpenDataFile(const std::filesystem::path& path, int flags, mode_t mode = 0);

// What stands under the name of one of the suite's own files: false for
// nothing; `st` for a plain file. Anything else, a link included (dangling
// or not), is refused with 75, so that nothing is created or written through
// it.
bool PlainFileStat(const std::filesystem::path& path, struct stat& st);

FileIdentity IdentityOf(const struct stat& st);
// Whether the name stands for that very file now (a link under it is not
// followed): false when another file took its place or nothing is there.
bool NameHolds(const std::filesystem::path& path, const FileIdentity& file);

// Writes every byte at `offset` (or at the file position when offset < 0).
void WriteAll(int fd, std::string_view bytes, off_t offset = -1);
// WriteAll of several pieces one after the other, at the file position, in
// as few calls as the system allows.
void WriteAllPieces(int fd, std::span<const std::string_view> pieces);
// WriteAll that takes back what it added when it fails (a full disk part-way
// through): a file keeps whole records and whole lines, never a torn one.
void WriteWhole(int fd, std::string_view bytes, off_t offset = -1);
// Reads up to `count` bytes at `offset`; fewer only at the end of the file.
std::size_t ReadAt(int fd, char* buffer, std::size_t count, off_t offset);
// Everything from `fd`'s current position.
std::string ReadRest(int fd);
// Flushes a file or a directory to disk.
void SyncFile(int fd);
void SyncDirectory(const std::filesystem::path& directory);

}  // namespace vtl::dos::detail
