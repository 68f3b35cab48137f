// Whole-file replacement for the maintenance jobs: the new content is
// written and flushed beside the file, the backup is taken, then the new
// file moves into place in one step. However a run ends, the file is the
// old one or the new one, whole.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>

#include "common/dos/dos_paths.h"
#include "common/dos/files.h"
#include "common/dos/host_error.h"
#include "common/dos/host_io.h"
#include "common/error_code.h"

namespace vtl::dos {
namespace fs = std::filesystem;
using namespace detail;

namespace {

constexpr int kNameAttempts = 100;

mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A work file beside `near`, hidden (its name starts with ".") so that no
// directory search ever shows it. Removed again unless kept.
class WorkFile {
  public:
    explicit WorkFile(const fs::path& directory) {
        std::random_device random;
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            path_ = directory /
                    (".vtl" + std::to_string(getpid()) + "-" + std::to_string(random() % 1000000));
            int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                fd_.Reset(fd);
                return;
            }
            if (errno != EEXIST) ThrowErrno(errno);
        }
        Throw(err::kFileExists);
    }
    ~WorkFile() {
        fd_.Reset();
        if (!kept_) unlink(path_.c_str());
    }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    int fd() const { return fd_.get(); }
    const fs::path& path() const { return path_; }
    // Flushes, closes and moves the work file onto `target` (replacing it).
    void MoveTo(const fs::path& target) {
        SyncFile(fd_.get());
        fd_.Reset();
        if (rename(path_.c_str(), target.c_str()) != 0) ThrowErrno(errno);
        kept_ = true;
    }

  private:
    fs::path path_;
    Descriptor fd_;
    bool kept_ = false;
};

void CopyInto(const fs::path& source, int targetFd) {
    Descriptor in(OpenDataFile(source, O_RDONLY));
    if (in.get() < 0) ThrowErrno(errno);
    WriteAll(targetFd, ReadRest(in.get()));
}

// The backup is made under a work name first: a second name of the current
// file (a copy where the filesystem has no links). It takes the backup's name
// only once the new file is in place, so that however a run ends the backup
// and the live file are never one file under two names (an edit in place
// would change both), and an older backup goes only when the new one is whole.
class PendingBackup {
  public:
    PendingBackup(const fs::path& current, const struct stat& currentStat, const fs::path& backup)
        : copy_(backup.parent_path()), backup_(backup) {
        fs::path linked = copy_.path().string() + "l";
        if (link(current.c_str(), linked.c_str()) == 0) {
            linked_ = linked;
            return;
        }
        CopyInto(current, copy_.fd());
        if (fchmod(copy_.fd(), currentStat.st_mode & 07777) != 0) ThrowErrno(errno);
    }
    ~PendingBackup() {
        if (!linked_.empty() && !done_) unlink(linked_.c_str());
    }
    PendingBackup(const PendingBackup&) = delete;
    PendingBackup& operator=(const PendingBackup&) = delete;

    void Commit() {
        if (linked_.empty()) {
            copy_.MoveTo(backup_);
        } else if (rename(linked_.c_str(), backup_.c_str()) != 0) {
            ThrowErrno(errno);
        }
        done_ = true;
    }

  private:
    WorkFile copy_;
    fs::path backup_;
    fs::path linked_;
    bool done_ = false;
};

}  // namespace

void ReplaceFile(std::string_view dosName, std::string_view contents, std::string_view backupName) {
    ResolvedPath target = Resolve(dosName);
    ResolvedPath backup;
    if (!backupName.empty()) backup = Resolve(backupName);

    // Everything that would refuse the job is checked before anything changes.
    fs::path directory = target.host.parent_path();
    RequireWritableDirectory(directory);
    struct stat current {};
    bool hasCurrent = target.exists && stat(target.host.c_str(), &current) == 0;
    if (hasCurrent) {
        if (!S_ISREG(current.st_mode)) Throw(err::kPathAccess);
        if (IsReadOnly(current)) Throw(err::kPermissionDenied);
    }
    bool takeBackup = hasCurrent && !backupName.empty();
    if (takeBackup) {
        RequireWritableDirectory(backup.host.parent_path());
        struct stat old {};
        if (stat(backup.host.c_str(), &old) == 0) {
            if (S_ISDIR(old.st_mode)) Throw(err::kPathAccess);
            if (IsReadOnly(old)) Throw(err::kPermissionDenied);
        }
    }

    WorkFile fresh(directory);
    WriteAll(fresh.fd(), contents);
    if (fchmod(fresh.fd(), hasCurrent ? current.st_mode & 07777 : NewFileMode()) != 0) {
        ThrowErrno(errno);
    }
    SyncFile(fresh.fd());
    std::optional<PendingBackup> pending;
    if (takeBackup) pending.emplace(target.host, current, backup.host);
    fresh.MoveTo(target.host);
    if (pending) pending->Commit();
    SyncDirectory(directory);
    if (takeBackup && backup.host.parent_path() != directory) {
        SyncDirectory(backup.host.parent_path());
    }
}

}  // namespace vtl::dos
