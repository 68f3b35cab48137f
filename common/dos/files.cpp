// Record files and byte files, and the register of open files behind
// CloseAll.
#include "common/dos/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "common/base/error_code.h"
#include "common/dos/change_points.h"
#include "common/dos/dos_paths.h"
#include "common/dos/dos_state.h"
#include "common/dos/host_error.h"
#include "common/dos/host_io.h"

namespace vtl::dos {
namespace fs = std::filesystem;
using namespace detail;

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as every created file

// The register holds the addresses of fd_ members, not descriptor numbers, so that CloseAll can
// set each owner's fd_ to -1. An address must therefore leave the set before its object dies or
// hands its descriptor on.
void Register(int* fd) {
    State().openFiles.insert(fd);
}
void Unregister(int* fd) {
    State().openFiles.erase(fd);
}

// A negative descriptor is the closed state that Close, CloseAll and a move leave behind. Testing
// it here gives the caller a DOS code even when CloseAll closed the file without its owner taking
// part.
void RequireOpen(int fd) {
    if (fd < 0) Throw(err::kBadFileNumber);
}

// Carries a raw descriptor that nothing closes by itself: whoever receives it must store it in an
// owner.
struct Opened {
    int fd = -1;
    bool readOnly = false;
    std::string host;
};

// Opens a file for reading and writing, creating it when missing. A file
// with the read-only attribute (or one this user may not write) is opened
// for reading only. A link under the name is refused (75), dangling or not:
// the suite's files are plain files inside the drive.
Opened OpenForUpdate(std::string_view dosName) {
    ResolvedPath where = Resolve(dosName);
    struct stat st {};
    if (PlainFileStat(where.host, st)) {
        if (!IsReadOnly(st)) {
            int fd = OpenDataFile(where.host, O_RDWR | O_NOFOLLOW);
            if (fd >= 0) return {fd, false, where.host};
            // The attribute test passed, yet this user or a read-only filesystem may still forbid
            // writing. These three errors fall through to the read-only open below; any other is
            // final.
            if (errno != EACCES && errno != EPERM && errno != EROFS) ThrowErrno(errno);
        }
        int fd = OpenDataFile(where.host, O_RDONLY | O_NOFOLLOW);
        if (fd < 0) ThrowErrno(errno);
        return {fd, true, where.host};
    }
    RequireWritableDirectory(where.host.parent_path());
    NoteChange("create", where.host);
    // Without O_TRUNC, a file another program created since the look above keeps its content.
    int fd = OpenDataFile(where.host, O_RDWR | O_CREAT | O_NOFOLLOW, kNewFileMode);
    if (fd < 0) ThrowErrno(errno);
    return {fd, false, where.host};
}

// Opens a file for reading, creating it when missing (BASIC's binary open
// did); returns the descriptor.
int OpenForReading(std::string_view dosName) {
    ResolvedPath where = Resolve(dosName);
    struct stat st {};
    int fd = -1;
    if (PlainFileStat(where.host, st)) {
        fd = OpenDataFile(where.host, O_RDONLY | O_NOFOLLOW);
    } else {
        RequireWritableDirectory(where.host.parent_path());
        NoteChange("create", where.host);
        fd = OpenDataFile(where.host, O_RDWR | O_CREAT | O_NOFOLLOW, kNewFileMode);
    }
    if (fd < 0) ThrowErrno(errno);
    return fd;
}

FileIdentity IdentityOf(int fd) {
    RequireOpen(fd);
    struct stat st {};
    // fstat asks about the descriptor, not the name, so the answer stays the file that was opened
    // even after its name has gone to another.
    if (fstat(fd, &st) != 0) ThrowErrno(errno);
    return detail::IdentityOf(st);
}

// Nothing is written into a file that is no longer the one under its name:
// what another program put there in its place (or the gap it left) must not
// get records meant for the file that was.
void RequireUnderItsName(int fd, const std::string& host) {
    if (!NameHolds(host, IdentityOf(fd))) Throw(err::kFileReplaced);
}

std::int64_t LengthOf(int fd) {
    RequireOpen(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) ThrowErrno(errno);
    return st.st_size;
}

}  // namespace

// --- RecordFile -----------------------------------------------------------------

RecordFile::~RecordFile() {
    Close();
}

// The members start from their initializers, so the Close inside the assignment finds fd_ at -1
// and closes nothing.
RecordFile::RecordFile(RecordFile&& other) noexcept {
    *this = std::move(other);
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this == &other) return *this;
    Close();
    // The register knows the file by the address of its fd_, so the entry has to move along with
    // the descriptor. A closed source has no entry to move.
    if (other.fd_ >= 0) {
        State().openFiles.erase(&other.fd_);
        State().openFiles.insert(&fd_);
    }
    fd_ = other.fd_;
    recordLength_ = other.recordLength_;
    readOnly_ = other.readOnly_;
    host_ = std::move(other.host_);
    // Leaves one owner: the source's destructor then returns early instead of closing a descriptor
    // now held here.
    other.fd_ = -1;
    return *this;
}

void RecordFile::Open(std::string_view dosName, int recordLength) {
    // Closing comes first, so an Open that throws leaves the object closed, not still on its
    // former file.
    Close();
    // RecordOffset, WriteRecords and Records divide by this length, so zero must never be stored.
    if (recordLength <= 0) Throw(err::kIllegalCall);
    Opened opened = OpenForUpdate(dosName);
    fd_ = opened.fd;
    readOnly_ = opened.readOnly;
    host_ = std::move(opened.host);
    recordLength_ = recordLength;
    Register(&fd_);
}

void RecordFile::Close() {
    if (fd_ < 0) return;
    close(fd_);
    Unregister(&fd_);
    fd_ = -1;
}

namespace {

off_t RecordOffset(std::int64_t n, int recordLength) {
    // Dividing the limit avoids an overflow in the test itself, and the final - 1 keeps the
    // record's end, not just its start, within off_t. With length 128, record 1 starts at 0 and
    // record 3 at 256.
    if (n < 1 || n - 1 > std::numeric_limits<off_t>::max() / recordLength - 1) {
        Throw(err::kBadRecordNumber);
    }
    return static_cast<off_t>((n - 1) * recordLength);
}

}  // namespace

std::string RecordFile::Read(std::int64_t n) const {
    RequireOpen(fd_);
    std::string record(static_cast<std::size_t>(recordLength_), '\0');
    // Past the end the rest stays zero bytes.
    ReadAt(fd_, record.data(), record.size(), RecordOffset(n, recordLength_));
    return record;
}

void RecordFile::Write(std::int64_t n, std::string_view bytes) {
    RequireOpen(fd_);
    if (bytes.size() > static_cast<std::size_t>(recordLength_)) Throw(err::kIllegalCall);
    off_t offset = RecordOffset(n, recordLength_);
    // Tested after the arguments, so a record that is too long gives the illegal call code even on
    // a read-only file.
    if (readOnly_) Throw(err::kPermissionDenied);
    std::string record(bytes);
    // A full record is always written, so no tail of the old one survives: with length 8, "ABC"
    // goes out as three letters and five zero bytes.
    record.resize(static_cast<std::size_t>(recordLength_), '\0');
    NoteChange("write", host_ + " record " + std::to_string(n));
    // Checked last, just before the bytes go.
    RequireUnderItsName(fd_, host_);
    WriteWhole(fd_, record, offset);
}

void RecordFile::WriteRecords(std::int64_t n, std::string_view bytes) {
    RequireOpen(fd_);
    if (bytes.size() % static_cast<std::size_t>(recordLength_) != 0) Throw(err::kIllegalCall);
    off_t offset = RecordOffset(n, recordLength_);
    if (readOnly_) Throw(err::kPermissionDenied);
    // With n = 5 and 300 bytes of length 100, last is 4 + 3 = 7. Empty input gives last = n - 1,
    // so no change is noted, though the name is still checked.
    const std::int64_t last = n - 1 + static_cast<std::int64_t>(bytes.size()) / recordLength_;
    if (last >= n) {
        NoteChange("write", host_ + " records " + std::to_string(n) + "-" + std::to_string(last));
    }
    RequireUnderItsName(fd_, host_);
    WriteWhole(fd_, bytes, offset);
}

FileIdentity RecordFile::Identity() const {
    return IdentityOf(fd_);
}

std::int64_t RecordFile::Length() const {
    return LengthOf(fd_);
}

std::int64_t RecordFile::Records() const {
    // On a file never opened recordLength_ is 0, but Length throws before the division. 250 bytes
    // at length 100 count as 2 records.
    return Length() / recordLength_;
}

// --- ByteFile --------------------------------------------------------------------

ByteFile::~ByteFile() {
    Close();
}

void ByteFile::Open(std::string_view dosName) {
    Close();
    fd_ = OpenForReading(dosName);
    // A ByteFile can be neither copied nor moved, so this address holds until Close takes it out.
    Register(&fd_);
}

void ByteFile::Close() {
    if (fd_ < 0) return;
    close(fd_);
    Unregister(&fd_);
    fd_ = -1;
}

FileIdentity ByteFile::Identity() const {
    return IdentityOf(fd_);
}

std::int64_t ByteFile::Length() const {
    return LengthOf(fd_);
}

std::string ByteFile::Read(std::int64_t offset, std::size_t count) const {
    std::string block(count, '\0');
    // The block is filled in place, then cut to what was read: 64 bytes asked for at offset 90 of
    // a 100-byte file come back as 10.
    block.resize(Read(offset, block.data(), count));
    return block;
}

std::size_t ByteFile::Read(std::int64_t offset, char* buffer, std::size_t count) const {
    RequireOpen(fd_);
    if (offset < 0) Throw(err::kIllegalCall);
    return ReadAt(fd_, buffer, count, static_cast<off_t>(offset));
}

// --- MappedFile ------------------------------------------------------------------

MappedFile::MappedFile(std::string_view dosName) {
    // Needed only while mapping, since a mapping outlives its descriptor. It is never registered,
    // so CloseAll leaves mapped content readable.
    Descriptor fd(OpenForReading(dosName));
    identity_ = IdentityOf(fd.get());
    const std::int64_t length = LengthOf(fd.get());
    // mmap refuses a length of zero. An empty file keeps data_ null and size_ 0, but its identity
    // is already set.
    if (length == 0) return;
    // Private pages are copied when written, which is why PROT_WRITE works even on a descriptor
    // opened for reading only.
    void* map = mmap(nullptr, static_cast<std::size_t>(length), PROT_READ | PROT_WRITE, MAP_PRIVATE,
                     fd.get(), 0);
    if (map == MAP_FAILED) ThrowErrno(errno);
    data_ = static_cast<char*>(map);
    size_ = static_cast<std::size_t>(length);
}

MappedFile::~MappedFile() {
    if (data_) munmap(data_, size_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept {
    *this = std::move(other);
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this == &other) return *this;
    if (data_) munmap(data_, size_);
    // Emptying the source ensures that the pages are unmapped once, by their new owner.
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    identity_ = std::exchange(other.identity_, FileIdentity{});
    return *this;
}

// --- all files -----------------------------------------------------------------------

void CloseAll() {
    DosState& s = State();
    // Works on the descriptors directly: calling each owner's Close would erase from the set
    // during this loop. Owners later find -1, so their own Close does nothing.
    for (int* fd : s.openFiles) {
        close(*fd);
        *fd = -1;
    }
    s.openFiles.clear();
}

}  // namespace vtl::dos
