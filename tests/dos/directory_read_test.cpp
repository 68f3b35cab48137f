// Reading a directory's records, a large one on a thread of its own: every
// entry comes once, in the order the host reads them, whatever the number
// of buffers it takes; a caller that stops halfway leaves nothing running.
#include "common/dos/directory_read.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace vtl::dos {
namespace {

// The names of a folder as readdir gives them.
std::vector<std::string> ReaddirNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* e = readdir(dir)) names.emplace_back(e->d_name);
    closedir(dir);
    return names;
}

// A folder of `count` empty files with names of `width` characters or more.
std::filesystem::path FolderOf(const test::Scratch& scratch, std::size_t count, std::size_t width) {
    const std::filesystem::path folder = scratch.Path("f" + std::to_string(count));
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = std::to_string(i);
        name.insert(0, width > name.size() ? width - name.size() : 0, 'n');
        close(open((folder / name).c_str(), O_CREAT | O_WRONLY, 0644));
    }
    return folder;
}

struct Descriptor {
    explicit Descriptor(const std::filesystem::path& p)
        : fd(open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Descriptor() { close(fd); }
    int fd;
};

TEST(DirectoryRecords, GiveEveryEntryOnceInTheHostsOrder) {
    test::Scratch scratch;
    // None, one buffer, a few, and many more than the buffers it reads ahead.
    for (const auto& [count, width] : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, 8}, {1, 8}, {900, 20}, {3000, 40}, {30000, 60}}) {
        const std::filesystem::path folder = FolderOf(scratch, count, width);
        Descriptor d(folder);
        std::vector<std::string> got;
        detail::ForEachRecord(d.fd, [&](std::string_view name, unsigned char type) {
            got.emplace_back(name);
            if (name != "." && name != "..") {
                EXPECT_EQ(type, DT_REG) << name;
            }
        });
        EXPECT_EQ(got, ReaddirNames(folder)) << count << " entries";
    }
}

TEST(DirectoryRecords, ACallerThatStopsHalfwayLeavesTheReadStopped) {
    test::Scratch scratch;
    const std::filesystem::path folder = FolderOf(scratch, 20000, 60);
    for (std::size_t stopAt : {1u, 5000u, 19990u}) {
        Descriptor d(folder);
        std::size_t seen = 0;
        EXPECT_THROW(detail::ForEachRecord(d.fd,
                                           [&](std::string_view, unsigned char) {
                                               if (++seen == stopAt)
                                                   throw std::runtime_error("enough");
                                           }),
                     std::runtime_error);
        EXPECT_EQ(seen, stopAt);
    }
}

}  // namespace
}  // namespace vtl::dos
