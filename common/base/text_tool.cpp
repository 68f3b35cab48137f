/*
 * Reports refusals and errors on standard error under the program's name, reads an input whole
 * into memory, and runs a job in a chosen folder. Failures come back as a value, either an exit
 * status or an empty optional, so the caller decides how to end.
 */
#include "common/base/text_tool.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/base/error_code.h"
#include "common/base/exit_status.h"

namespace vtl::tool {

int BadUse(const char* program, std::string_view text) {
    // The view need not end in a NUL, so its length goes along as the precision.
    std::fprintf(stderr, "%s: %.*s\n", program, static_cast<int>(text.size()), text.data());
    std::fprintf(stderr, "Try '%s --help' for more information.\n", program);
    return status::kBadUse;
}

std::optional<std::string> ReadInput(const char* program, const std::string& name,
                                     bool standardInput) {
    std::FILE* in = standardInput ? stdin : std::fopen(name.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "%s: %s: %s\n", program, name.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
    // fread gives 0 at the end of the file and on an error alike; the flag tells them apart and
    // must be read before fclose ends the stream.
    const bool failed = std::ferror(in) != 0;
    if (!standardInput) std::fclose(in);
    if (failed) {
        std::fprintf(stderr, "%s: %s: cannot be read\n", program, name.c_str());
        return std::nullopt;
    }
    return text;
}

int RunInFolder(const char* program, const std::string& folder, const std::function<int()>& work) {
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "%s: %s: %s\n", program, folder.c_str(), std::strerror(errno));
        return status::kBadUse;
    }
    try {
        const int ended = work();
        // Flushing here brings out a write error still waiting in the buffer, which then outweighs
        // the status `work` gave.
        if (std::fflush(stdout) != 0) return status::kFailed;
        return ended;
    } catch (const ErrorCode& e) {
        std::fprintf(stderr, "%s: error %d\n", program, e.code());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", program);
    }
    return status::kFailed;
}

}  // namespace vtl::tool
