#include "common/dos/directory_read.h"

#include <dirent.h>
#include <signal.h>

#include <cerrno>
#include <system_error>

#include "common/base/error_code.h"
#include "common/dos/host_error.h"

namespace vtl::dos::detail {

namespace {

// One read of a directory's records into `buffer`: the bytes read, 0 at
// the end, -1 with errno set.
ssize_t ReadRecords(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = getdents64(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

// The first buffer of the thread's last reader, kept for its next one: a
// walk over thousands of folders takes it once (freeing a buffer this large
// also costs the heap a sweep of its small free pieces).
thread_local std::unique_ptr<char[]> t_spareBuffer;

}  // namespace

DirectoryRecords::~DirectoryRecords() {
    if (first_ && !t_spareBuffer) t_spareBuffer = std::move(first_);
    if (!ahead_) return;
    {
        std::lock_guard lock(ahead_->mutex);
        ahead_->stop = true;
    }
    ahead_->changed.notify_all();
    ahead_->reader.join();
}

std::string_view DirectoryRecords::Next() {
    if (!ahead_) {
        // Read here: the first read, and every read of a small directory.
        const bool first = !first_;
        if (first) {
            first_ = t_spareBuffer ? std::move(t_spareBuffer)
                                   : std::make_unique_for_overwrite<char[]>(kBufferSize);
        }
        const ssize_t got = ReadRecords(fd_, first_.get(), kBufferSize);
        if (got < 0) Throw(CodeForErrno(errno));
        if (first && static_cast<std::size_t>(got) > kReadAheadFrom) StartReader();
        return {first_.get(), static_cast<std::size_t>(got)};
    }
    Ahead& a = *ahead_;
    std::unique_lock lock(a.mutex);
    if (a.handedOut) {
        a.handedOut = false;
        a.next = (a.next + 1) % kBuffers;
        --a.filled;
        a.changed.notify_all();
    }
    a.changed.wait(lock, [&] { return a.filled > 0 || a.ended; });
    if (a.filled == 0) {
        if (a.error != 0) Throw(CodeForErrno(a.error));
        return {};
    }
    a.handedOut = true;
    return {a.buffers[a.next].get(), a.sizes[a.next]};
}

void DirectoryRecords::StartReader() {
    ahead_ = std::make_unique<Ahead>();
    for (auto& buffer : ahead_->buffers)
        buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    // The reader takes no signal: they stay with the threads that wait for
    // them.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        ahead_->reader = std::thread([this] { ReadAhead(); });
    } catch (const std::system_error&) {
        ahead_.reset();  // no thread to be had: the rest is read here
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void DirectoryRecords::ReadAhead() {
    Ahead& a = *ahead_;
    std::unique_lock lock(a.mutex);
    for (;;) {
        a.changed.wait(lock, [&] { return a.filled < kBuffers || a.stop; });
        if (a.stop) return;
        const std::size_t into = (a.next + a.filled) % kBuffers;
        lock.unlock();
        const ssize_t got = ReadRecords(fd_, a.buffers[into].get(), kBufferSize);
        const int error = got < 0 ? errno : 0;
        lock.lock();
        if (got <= 0) {
            a.ended = true;
            a.error = error;
            a.changed.notify_all();
            return;
        }
        a.sizes[into] = static_cast<std::size_t>(got);
        ++a.filled;
        a.changed.notify_all();
    }
}

}  // namespace vtl::dos::detail
