#pragma once

#include <dirent.h>

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace vtl::dos::detail {

// The records of a directory open as a descriptor, a buffer at a time, in
// the order the host reads them. A large directory goes on being read on a
// thread of its own while the caller takes the entries of the buffers read
// before, so that what is done with the entries costs no time beside the
// read where it is no more than the read; a small one is read where it is
// asked for. The descriptor stays open and must outlive the reader.
class DirectoryRecords {
  public:
    explicit DirectoryRecords(int fd) : fd_(fd) {}
    ~DirectoryRecords();
    DirectoryRecords(const DirectoryRecords&) = delete;
    DirectoryRecords& operator=(const DirectoryRecords&) = delete;

    // The next records read (whole dirent64 records), empty at the end;
    // valid until the next call. Throws the code of a read that failed,
    // after the records read before it.
    std::string_view Next();

  private:
    static constexpr std::size_t kBufferSize = 128 * 1024;
    static constexpr std::size_t kBuffers = 4;
    // A first read that fills more than this goes on on a thread.
    static constexpr std::size_t kReadAheadFrom = 48 * 1024;

    // Goes on reading on a thread of its own, where one can be started.
    void StartReader();
    void ReadAhead();

    int fd_;
    std::unique_ptr<char[]> first_;  // the buffer read into here, after the first read
    // The read on its own thread, from the second buffer on.
    struct Ahead {
        std::array<std::unique_ptr<char[]>, kBuffers> buffers;
        std::array<std::size_t, kBuffers> sizes{};
        std::size_t next = 0;    // the buffer handed out next
        std::size_t filled = 0;  // buffers read and not given back
        bool handedOut = false;  // the caller holds buffer `next`
        bool ended = false;
        bool stop = false;
        int error = 0;
        std::mutex mutex;
        std::condition_variable changed;
        std::thread reader;
    };
    std::unique_ptr<Ahead> ahead_;
};

// Hands `take` each entry of the directory open as `fd` as the host reads
// it (its name and entry type), straight from the read's records.
template <typename Take>
void ForEachRecord(int fd, const Take& take) {
    DirectoryRecords records(fd);
    for (std::string_view got = records.Next(); !got.empty(); got = records.Next()) {
        for (std::size_t at = 0; at < got.size();) {
            const auto* record = reinterpret_cast<const dirent64*>(got.data() + at);
            at += record->d_reclen;
            take(std::string_view(record->d_name), record->d_type);
        }
    }
}

}  // namespace vtl::dos::detail
