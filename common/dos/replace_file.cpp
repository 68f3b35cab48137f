// Whole-file replacement for the maintenance jobs, and the clearing of what
// a killed replacement left behind.
//
// The steps, each of which a kill may interrupt:
//   1. the new content is written and flushed under a work name ".vtl<pid>-<n>";
//   2. with a backup: the current file gets a second, hidden name
//      ".vtl<pid>-<n>b" (a copy where links are not supported), and the new
//      file is renamed ".vtl<pid>-<n>=<name>": whole, and meant for <name>;
//   3. the hidden second name becomes the backup (an older backup goes);
//   4. the new file takes its name.
// At every step the file is the old one or the new one, whole, and the old
// file is never only under a hidden name. A run killed between 3 and 4 has
// its file and its backup as one file under two names: the next start
// finishes step 4 (ClearWorkFiles), so that the backup is the file before the
// current one. Everything else a killed run left is removed. Files replaced
// together (ReplacementsTogether) are all written before the first flush,
// flushed one after the other, and then each goes through 2 to 4 in turn.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "common/base/error_code.h"
#include "common/dos/change_points.h"
#include "common/dos/dos_paths.h"
#include "common/dos/dos_state.h"
#include "common/dos/files.h"
#include "common/dos/folder_lock.h"
#include "common/dos/host_error.h"
#include "common/dos/host_io.h"

namespace vtl::dos {
namespace fs = std::filesystem;
using namespace detail;

namespace {

constexpr int kNameAttempts = 100;
// The number after the process number: below 10^6.
constexpr std::size_t kWorkNumberDigits = 6;
constexpr unsigned kWorkNumbers = 1000000;
constexpr std::string_view kWorkPrefix = ".vtl";
constexpr char kSecondNameMark = 'b';
constexpr char kReadyMark = '=';

// Folders whose flush a FolderFlushAtEnd holds back.
int g_flushesHeld = 0;
std::vector<fs::path> g_unflushed;

void FlushFolder(const fs::path& directory) {
    if (g_flushesHeld == 0) {
        SyncDirectory(directory);
    } else if (std::find(g_unflushed.begin(), g_unflushed.end(), directory) == g_unflushed.end()) {
        g_unflushed.push_back(directory);
    }
}

mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void RenameOrThrow(const fs::path& from, const fs::path& to) {
    NoteChange("rename", from);
    if (rename(from.c_str(), to.c_str()) != 0) ThrowErrno(errno);
}

// The new content under its work name, hidden (the name starts with ".") so
// that no directory search shows it; removed again unless it reached its
// place.
class WorkFile {
  public:
    explicit WorkFile(const fs::path& directory) {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            base_ = directory / (std::string(kWorkPrefix) + std::to_string(getpid()) + "-" +
                                 std::to_string(WorkNumber()));
            if (Exists(base_.string() + kSecondNameMark)) continue;
            NoteChange("create", base_);
            int fd = open(base_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                fd_.Reset(fd);
                path_ = base_;
                return;
            }
            if (errno != EEXIST) ThrowErrno(errno);
        }
        Throw(err::kFileExists);
    }
    ~WorkFile() {
        fd_.Reset();
        if (!path_.empty() && !committed_) {
            NoteChange("delete", path_);
            unlink(path_.c_str());
        }
    }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    int fd() const { return fd_.get(); }
    // The name of the hidden second name of the current file.
    fs::path SecondName() const { return base_.string() + kSecondNameMark; }

    // Written, and on its way to the disk, but not yet flushed. Returns the
    // file written.
    FileIdentity Write(std::span<const std::string_view> pieces, mode_t mode) {
        NoteChange("write", path_);
        WriteAllPieces(fd_.get(), pieces);
        if (fchmod(fd_.get(), mode) != 0) ThrowErrno(errno);
        struct stat st {};
        if (fstat(fd_.get(), &st) != 0) ThrowErrno(errno);
        return IdentityOf(st);
    }
    void Flush() {
        SyncFile(fd_.get());
        fd_.Reset();
    }
    // Renamed to say that it is whole and meant for `target`.
    void MarkReady(const fs::path& target) {
        fs::path ready = base_.string() + kReadyMark + target.filename().string();
        RenameOrThrow(path_, ready);
        path_ = ready;
    }
    // From here on the new file must reach its place: when the last rename
    // fails it stays for the next start to finish.
    void Commit() { committed_ = true; }
    void MoveTo(const fs::path& target) {
        RenameOrThrow(path_, target);
        path_.clear();
    }

  private:
    // The number after the process number, from the kernel's random bytes:
    // one system call, where setting up std::random_device costs a job more
    // than writing its pointer file. The clock serves where they fail: a
    // name in use is only tried again.
    static unsigned WorkNumber() {
        unsigned value = 0;
        if (getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value)) {
            value =
                static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
        }
        return value % kWorkNumbers;
    }
    static bool Exists(const std::string& path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0;
    }
    fs::path base_;
    fs::path path_;
    Descriptor fd_;
    bool committed_ = false;
};

// The current file's hidden second name: a link where the filesystem has
// them, else a flushed copy with the same permissions.
class SecondName {
  public:
    SecondName(const fs::path& current, const struct stat& currentStat, const fs::path& name)
        : path_(name) {
        NoteChange("link", path_);
        if (link(current.c_str(), path_.c_str()) == 0) return;
        if (errno == EEXIST) ThrowErrno(errno);
        NoteChange("create", path_);
        Descriptor copy(open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (copy.get() < 0) {
            path_.clear();
            ThrowErrno(errno);
        }
        Descriptor in(OpenDataFile(current, O_RDONLY | O_NOFOLLOW));
        if (in.get() < 0) ThrowErrno(errno);
        NoteChange("write", path_);
        WriteAll(copy.get(), ReadRest(in.get()));
        if (fchmod(copy.get(), currentStat.st_mode & 07777) != 0) ThrowErrno(errno);
        SyncFile(copy.get());
    }
    ~SecondName() {
        if (path_.empty()) return;
        NoteChange("delete", path_);
        unlink(path_.c_str());
    }
    SecondName(const SecondName&) = delete;
    SecondName& operator=(const SecondName&) = delete;

    void BecomeBackup(const fs::path& backup) {
        RenameOrThrow(path_, backup);
        path_.clear();
    }

  private:
    fs::path path_;
};

// The file the new content was made from is still the one under the name:
// another program that put its own file there (a sync tool, cp and mv) or
// took it away keeps what it did, and nothing is replaced, 77.
void RequireStillReplacing(const fs::path& path, const FileIdentity& replacing) {
    if (replacing.Empty()) return;
    if (!NameHolds(path, replacing)) Throw(err::kFileReplaced);
}

// What may stand under a name that is about to be replaced: nothing, or a
// plain file that can be written. A link is refused as a folder is, so that
// nothing is written through it and no link is replaced behind the user.
bool CheckReplaceable(const fs::path& path, struct stat& st) {
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        ThrowErrno(errno);
    }
    if (!S_ISREG(st.st_mode)) Throw(err::kPathAccess);
    if (IsReadOnly(st)) Throw(err::kPermissionDenied);
    return true;
}

// In a folder with the sticky bit (a shared 1777 one) only the owner of a
// file, or of the folder, may rename or remove it: another user's file there
// can be neither replaced nor become the backup, and a second name linked to
// it could not be removed again. Refused with 70 before anything is made.
void RequireRenamable(const fs::path& directory, bool present, const struct stat& file) {
    if (!present || file.st_uid == geteuid() || geteuid() == 0) return;
    struct stat folder {};
    if (stat(directory.c_str(), &folder) != 0) ThrowErrno(errno);
    if ((folder.st_mode & S_ISVTX) && folder.st_uid != geteuid()) Throw(err::kPermissionDenied);
}

// The names of one replacement, with everything that would refuse it
// checked.
struct Replacement {
    ResolvedPath target;
    ResolvedPath backup;
    fs::path directory;
    struct stat current {};
    bool hasCurrent = false;
    bool takeBackup = false;
};

// The names given resolved already (`backup` empty for none).
Replacement CheckedReplacement(const ResolvedPath& target, const ResolvedPath& backup) {
    Replacement r;
    r.target = target;
    r.backup = backup;
    r.directory = r.target.host.parent_path();
    RequireWritableDirectory(r.directory);
    r.hasCurrent = CheckReplaceable(r.target.host, r.current);
    RequireRenamable(r.directory, r.hasCurrent, r.current);
    r.takeBackup = r.hasCurrent && !backup.host.empty();
    if (r.takeBackup) {
        if (r.backup.host.parent_path() != r.directory) Throw(err::kRenameAcrossDisks);
        struct stat old {};
        RequireRenamable(r.directory, CheckReplaceable(r.backup.host, old), old);
    }
    return r;
}

ResolvedPath ResolvedBackup(std::string_view backupName) {
    return backupName.empty() ? ResolvedPath() : Resolve(backupName);
}

Replacement CheckedReplacement(std::string_view dosName, std::string_view backupName) {
    return CheckedReplacement(Resolve(dosName), ResolvedBackup(backupName));
}

}  // namespace

void ReplaceFile(std::string_view dosName, std::string_view contents, std::string_view backupName) {
    const std::string_view pieces[] = {contents};
    ReplaceFile(dosName, pieces, backupName);
}

void CheckReplaceFile(std::string_view dosName, std::string_view backupName) {
    CheckedReplacement(dosName, backupName);
}

namespace {

// A replacement whose new content is written under its work name.
struct Written {
    Replacement names;
    FileIdentity replacing;  // the file the content was made from, when given
    std::unique_ptr<WorkFile> fresh;
    FileIdentity written;
};

// Replacements written while a ReplacementsTogether lives, in their order.
int g_togetherHeld = 0;
std::vector<Written> g_written;

Written WriteReplacement(const ResolvedPath& target, std::span<const std::string_view> pieces,
                         const ResolvedPath& backup, const FileIdentity& replacing) {
    // Everything that would refuse the job is checked before anything changes.
    Written w{CheckedReplacement(target, backup), replacing, nullptr, {}};
    const Replacement& r = w.names;
    RequireStillReplacing(r.target.host, replacing);
    w.fresh = std::make_unique<WorkFile>(r.directory);
    w.written = w.fresh->Write(pieces, r.hasCurrent ? r.current.st_mode & 07777 : NewFileMode());
    return w;
}

// Moves a flushed new file into place, the old one becoming the backup.
void Place(Written& w) {
    const Replacement& r = w.names;
    WorkFile& fresh = *w.fresh;
    // Writing took its time: the name is looked at again before the new
    // file goes anywhere near it, and once more when the backup has its
    // second name, so that the backup is the file the content was made from.
    RequireStillReplacing(r.target.host, w.replacing);
    if (r.takeBackup) {
        SecondName second(r.target.host, r.current, fresh.SecondName());
        RequireStillReplacing(r.target.host, w.replacing);
        fresh.MarkReady(r.target.host);
        second.BecomeBackup(r.backup.host);
        fresh.Commit();
    }
    fresh.MoveTo(r.target.host);
    FlushFolder(r.directory);
}

// Whether a written replacement concerns one of the names: the file it
// replaces or the backup it makes.
bool Concerns(const Written& w, const ResolvedPath& target, const ResolvedPath* backup) {
    for (const ResolvedPath* p : {&w.names.target, &w.names.backup}) {
        if (p->host.empty()) continue;
        if (p->host == target.host || (backup && p->host == backup->host)) return true;
    }
    return false;
}

}  // namespace

FileIdentity ReplaceFile(std::string_view dosName, std::span<const std::string_view> pieces,
                         std::string_view backupName, const FileIdentity& replacing) {
    const ResolvedPath target = Resolve(dosName);
    const ResolvedPath backup = ResolvedBackup(backupName);
    if (g_togetherHeld == 0) {
        Written w = WriteReplacement(target, pieces, backup, replacing);
        w.fresh->Flush();
        Place(w);
        return w.written;
    }
    // A file replaced again, or a backup's name in play twice: the earlier
    // replacements go first, so that the old file it finds is the one the
    // run made. (The names stay what they resolved to: finishing only moves
    // files the run made onto names it resolved.)
    for (const Written& w : g_written) {
        if (Concerns(w, target, backupName.empty() ? nullptr : &backup)) {
            FinishReplacements();
            break;
        }
    }
    try {
        g_written.push_back(WriteReplacement(target, pieces, backup, replacing));
    } catch (...) {
        // The replacements written before a refused one still go through,
        // as they would have had each gone in place at once; the refusal is
        // what the caller hears of.
        try {
            FinishReplacements();
        } catch (...) {
        }
        throw;
    }
    // The file that will stand under the name once it is in place.
    return g_written.back().written;
}

void FinishReplacements() {
    std::vector<Written> written = std::move(g_written);
    g_written.clear();
    // Every new file was handed to the disk as it was written: the first
    // flush carries them all to the journal, the others find their files
    // there. Then each goes in place, in the order given; when one fails,
    // the files after it stay as they are and their work files go.
    for (Written& w : written) w.fresh->Flush();
    for (Written& w : written) Place(w);
}

ReplacementsTogether::ReplacementsTogether() {
    ++g_togetherHeld;
}

ReplacementsTogether::~ReplacementsTogether() {
    if (--g_togetherHeld > 0) return;
    // Left only when the run fails on its way: what was written before the
    // failure goes in place, and the failure is what the run reports.
    try {
        FinishReplacements();
    } catch (...) {
    }
}

FolderFlushAtEnd::FolderFlushAtEnd() {
    ++g_flushesHeld;
}

FolderFlushAtEnd::~FolderFlushAtEnd() {
    if (--g_flushesHeld > 0) return;
    for (const fs::path& directory : g_unflushed) SyncDirectory(directory);
    g_unflushed.clear();
}

namespace {

// Digits as std::to_string writes a number: no sign, no leading zero.
const char* Number(const char* p, const char* end, std::size_t maxDigits) {
    const char* q = p;
    while (q != end && *q >= '0' && *q <= '9') ++q;
    const std::size_t digits = static_cast<std::size_t>(q - p);
    if (digits == 0 || digits > maxDigits || (digits > 1 && *p == '0')) return nullptr;
    return q;
}

// The name a ready file is meant for: the host name of a DOS name, 8.3.
bool TargetName(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view stem = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || extension.size() > 3) return false;
    if (dot != std::string_view::npos && extension.empty()) return false;
    for (std::string_view part : {stem, extension}) {
        for (char c : part) {
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
        }
    }
    return true;
}

bool Present(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string WorkFileName::Target() const {
    return !suffix.empty() && suffix[0] == kReadyMark ? suffix.substr(1) : std::string();
}

std::string WorkFileName::SecondName() const {
    return base + kSecondNameMark;
}

std::optional<WorkFileName> ParseWorkFileName(std::string_view name) {
    if (name.substr(0, kWorkPrefix.size()) != kWorkPrefix) return std::nullopt;
    const char* end = name.data() + name.size();
    const char* afterPid = Number(name.data() + kWorkPrefix.size(), end, 10);
    if (!afterPid || afterPid == end || *afterPid != '-') return std::nullopt;
    const char* afterN = Number(afterPid + 1, end, kWorkNumberDigits);
    if (!afterN) return std::nullopt;
    WorkFileName w;
    w.base = std::string(name.data(), afterN);
    w.suffix = std::string(afterN, end);
    const bool whole = w.suffix.size() > 1 && w.suffix[0] == kReadyMark &&
                       TargetName(std::string_view(w.suffix).substr(1));
    if (!w.suffix.empty() && w.suffix != std::string(1, kSecondNameMark) && !whole) {
        return std::nullopt;
    }
    return w;
}

void ClearWorkFiles() {
    // Only the folder's holder knows that no program of the suite is
    // writing there: then every work file is a killed run's, whatever
    // process number it carries (a number still in use, a zombie's).
    if (!HoldsDataFolder()) return;
    DosState& s = State();
    const fs::path directory = s.current[s.currentDrive];
    DIR* dir = opendir(directory.c_str());
    if (!dir) return;
    std::vector<WorkFileName> left;
    while (dirent* e = readdir(dir)) {
        std::optional<WorkFileName> w = ParseWorkFileName(e->d_name);
        if (w) left.push_back(*w);
    }
    closedir(dir);

    // New files that were whole and whose old files had already become the
    // backup take their names first; what is left of a killed run goes after.
    for (const WorkFileName& w : left) {
        if (w.Target().empty()) continue;
        fs::path ready = directory / (w.base + w.suffix);
        if (Present(directory / w.SecondName())) continue;
        fs::path target = directory / w.Target();
        NoteChange("rename", ready);
        if (rename(ready.c_str(), target.c_str()) == 0) SyncDirectory(directory);
    }
    for (const WorkFileName& w : left) {
        fs::path path = directory / (w.base + w.suffix);
        if (!Present(path)) continue;
        NoteChange("delete", path);
        unlink(path.c_str());
    }
}

}  // namespace vtl::dos
