// Files as the suite uses them: random access with a record length, byte
// access in blocks, text appended with CR LF, rename, delete, the existence
// test, and whole-file replacement for the maintenance jobs.
//
// Every failure is thrown as an error code (vtl::ErrorCode): 53 file not
// found, 58 already exists, 61 disk full, 70 permission denied (also a file
// or directory without write permission bits, the DOS read-only attribute,
// whoever runs the program), 71 not ready, 76 path not found, 64 bad name,
// 57 device error, 67 too many files, 77 a record file no longer under its
// name (another program replaced it), 5 for the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vtl::dos {

// Which file a name stood for when it was opened. Another program that
// replaces the file under its name (a sync tool, cp and mv) gives the name
// another identity; an empty identity stands for no file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool Empty() const { return device == 0 && inode == 0; }
    bool operator==(const FileIdentity&) const = default;
};

// A file opened for random access. Opening creates a missing file; reading
// past the end gives zero bytes; writing past the end extends the file.
class RecordFile {
  public:
    RecordFile() = default;
    RecordFile(std::string_view dosName, int recordLength) { Open(dosName, recordLength); }
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;

    void Open(std::string_view dosName, int recordLength);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Record n counted from 1; always recordLength bytes.
    std::string Read(std::int64_t n) const;
    // Replaces record n; `bytes` shorter than the record length is padded
    // with zero bytes, longer throws 5. Before anything is written the open
    // file is checked against its name: a file no longer under its name
    // (replaced or taken away by another program) is not written, 77.
    void Write(std::int64_t n, std::string_view bytes);
    // Writes records n, n+1, ... at once: `bytes` holds a whole number of
    // records, else 5; checked against its name as Write is.
    void WriteRecords(std::int64_t n, std::string_view bytes);
    std::int64_t Length() const;
    // Length / record length (a partial last record is not counted).
    std::int64_t Records() const;
    int RecordLength() const { return recordLength_; }
    // The file that is open.
    FileIdentity Identity() const;
    // Opened for reading only: the file has the read-only attribute, or this
    // user may not write it. Every Write throws 70.
    bool ReadOnly() const { return readOnly_; }

  private:
    int fd_ = -1;
    int recordLength_ = 0;
    bool readOnly_ = false;
    std::string host_;  // the name it was opened under, on the host
};

// A file opened for byte access (the item scans read it in blocks). Opening
// creates a missing file, as BASIC's binary open did.
class ByteFile {
  public:
    ByteFile() = default;
    explicit ByteFile(std::string_view dosName) { Open(dosName); }
    ~ByteFile();
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    void Open(std::string_view dosName);
    void Close();
    std::int64_t Length() const;
    // The file that is open.
    FileIdentity Identity() const;
    // Up to `count` bytes from `offset`; shorter at the end of the file.
    std::string Read(std::int64_t offset, std::size_t count) const;
    // Reads into `buffer`, returns the bytes read.
    std::size_t Read(std::int64_t offset, char* buffer, std::size_t count) const;

  private:
    int fd_ = -1;
};

// The whole content of a file, read without copying: the file is mapped
// into memory privately, so changes made here stay in memory and never
// reach the file. Opening creates a missing file, as ByteFile does; the
// content stays readable after the file has been replaced or deleted.
class MappedFile {
  public:
    MappedFile() = default;
    explicit MappedFile(std::string_view dosName);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // The file that was mapped.
    FileIdentity Identity() const { return identity_; }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    FileIdentity identity_;
};

// Closes every file this program has open (BASIC's CLOSE).
void CloseAll();

// Appends `line` and CR LF to a text file, creating it when missing.
void AppendLine(std::string_view dosName, std::string_view line);

// Renames within one directory. 53 when `from` is missing, 58 when `to`
// exists already, 74 across drives.
void Rename(std::string_view from, std::string_view to);
// Deletes a file. 53 when missing, 70 when read-only.
void Delete(std::string_view dosName);
// The existence test of the suite: renames the file onto its own name and
// returns the code that gives: 53 missing, 58 present, anything else when the
// directory could not be read. The file is never changed. A directory is no
// file: 53.
int ExistenceTest(std::string_view dosName);
// Whether a file of that name is there (a directory is not).
bool Exists(std::string_view dosName);

// Replaces a whole file in one step: `contents` is written under a hidden
// work name beside it and flushed to disk; then the old file (when there is
// one) becomes `backupName` (replacing an older backup), and the new one is
// moved into place. The new file keeps the old one's permissions. However it
// ends, `dosName` is the old file or the new one, whole, and once the next
// program has started (ClearWorkFiles) the backup is the file before it. An
// empty `backupName` takes no backup; the backup must be in the same folder.
// A link, folder or pipe under either name is refused (75), a read-only file
// with 70, and so is another user's file in another user's folder with the
// sticky bit (which this user could not rename), before anything changes.
void ReplaceFile(std::string_view dosName, std::string_view contents, std::string_view backupName);
// The same with the new content given in pieces, written one after the other.
// A non-empty `replacing` is the file the new content was made from: when
// another program has put a different file under the name (or taken it
// away) by the time the new one would take its place, nothing changes and
// 77 is thrown, so that the other program's file stays as it is. Returns the
// file now under the name (while a ReplacementsTogether waits, the one that
// will be).
FileIdentity ReplaceFile(std::string_view dosName, std::span<const std::string_view> pieces,
                         std::string_view backupName, const FileIdentity& replacing = {});
// Throws what ReplaceFile would refuse that job with, changing nothing: for
// a run that replaces several files and must refuse before the first.
void CheckReplaceFile(std::string_view dosName, std::string_view backupName);

// While one lives, ReplaceFile leaves the flush of the folder entries to it:
// a run that replaces several files flushes each folder once, at its end,
// instead of after every file.
class FolderFlushAtEnd {
  public:
    FolderFlushAtEnd();
    ~FolderFlushAtEnd();
    FolderFlushAtEnd(const FolderFlushAtEnd&) = delete;
    FolderFlushAtEnd& operator=(const FolderFlushAtEnd&) = delete;
};

// While one lives, ReplaceFile writes each new file under its work name and
// hands it to the disk, but leaves its flush and its moves to
// FinishReplacements: the files of several replacements then reach the disk
// in one wait, and go in place one after the other, in the order they were
// given, each as ReplaceFile alone would put it (the name looked at again
// for another program's file just before). A replacement of a name
// already waiting, or refused, first finishes those before it. What is still
// waiting when it ends (a run failing on its way) is finished then, quietly:
// the run reports its own failure.
class ReplacementsTogether {
  public:
    ReplacementsTogether();
    ~ReplacementsTogether();
    ReplacementsTogether(const ReplacementsTogether&) = delete;
    ReplacementsTogether& operator=(const ReplacementsTogether&) = delete;
};
// Flushes the waiting new files, then moves each into place. When one fails,
// it and the ones after it leave their old files as they are.
void FinishReplacements();

// Finishes or clears what killed replacements left in the current directory
// of the default drive: a new file that was whole when its old file had
// become the backup takes its name; every other work file is removed. Only
// under the folder's hold (HoldDataFolder), which tells that no program of
// the suite writes there; without it nothing is touched. Only names of
// exactly the forms ReplaceFile makes count; no other file is ever removed.
void ClearWorkFiles();

// A name of exactly the forms ReplaceFile gives its work files: ".vtl<pid>-<n>"
// while the new content is written, its "b" second name of the current
// file, and "=<NAME>" for a whole new file meant for NAME. Nothing else is
// one, however it begins.
struct WorkFileName {
    std::string base;    // ".vtl<pid>-<n>"
    std::string suffix;  // "", "b" or "=<NAME>"
    // The name a whole new file is meant for; empty for the other forms.
    std::string Target() const;
    // The second name that goes with it.
    std::string SecondName() const;
};
std::optional<WorkFileName> ParseWorkFileName(std::string_view name);

// Whether a link (dangling or not) stands under the name: the suite's own
// files are refused there (75), never read or written through it.
bool IsLink(std::string_view dosName);

// The whole content of a file ("" when missing).
std::string ReadWholeFile(std::string_view dosName);

}  // namespace vtl::dos
