// The floor of a directory walk: getdents64 straight into one buffer, no
// library between, no name copied. Counts what it finds and prints the
// count, so a benchmark can see it did the work.
//
//   dir_walk FOLDER          every regular file below FOLDER, depth first,
//                            as `find FOLDER -type f` finds them
//   dir_walk --one FOLDER    the entries of FOLDER alone, as `ls -f` reads them
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

struct LinuxDirent64 {
    unsigned long long d_ino;
    long long d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

constexpr std::size_t kBufferBytes = 64 * 1024;

long long g_files = 0;
long long g_entries = 0;

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

void Walk(int folder, bool descend) {
    alignas(8) static thread_local char buffer[kBufferBytes];
    // The buffer is reused on the way down: the names of this folder that
    // are subfolders are opened as they come.
    for (;;) {
        long got = syscall(SYS_getdents64, folder, buffer, kBufferBytes);
        if (got <= 0) break;
        // Subfolders are walked after this block, from their own copy of
        // the names, so the deeper reads may reuse the buffer.
        char names[kBufferBytes];
        std::size_t used = 0;
        for (long at = 0; at < got;) {
            auto* e = reinterpret_cast<LinuxDirent64*>(buffer + at);
            at += e->d_reclen;
            ++g_entries;
            unsigned char type = e->d_type;
            if (type == DT_REG) {
                ++g_files;
            } else if (descend && (type == DT_DIR || type == DT_UNKNOWN) &&
                       !IsDotOrDotDot(e->d_name)) {
                std::size_t n = std::strlen(e->d_name) + 1;
                std::memcpy(names + used, e->d_name, n);
                used += n;
            }
        }
        for (std::size_t at = 0; at < used;) {
            const char* name = names + at;
            at += std::strlen(name) + 1;
            int sub = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) continue;
            Walk(sub, true);
            close(sub);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool one = argc == 3 && std::strcmp(argv[1], "--one") == 0;
    if (argc != 2 && !one) {
        std::fprintf(stderr, "usage: dir_walk [--one] FOLDER\n");
        return 2;
    }
    int folder = open(argv[argc - 1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        std::perror(argv[argc - 1]);
        return 1;
    }
    Walk(folder, !one);
    close(folder);
    std::printf("%lld %s\n", one ? g_entries : g_files, one ? "entries" : "files");
    return 0;
}
