/*
 * Keeps the suite's own environment settings from reaching outside programs. SetDerived saves the
 * user's value before it overwrites a setting, in a record that is itself an environment variable
 * and so passes to child processes. OutsideEnvironment reads that record and builds an environment
 * with the user's values back in place. The list of descriptors to keep back belongs to this
 * process alone.
 */
#include "common/base/suite_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>

extern char** environ;

namespace vtl::suite {
namespace {

// The user's values travel with the run in one setting of the suite's own:
// "NAME=LEN:VALUE" for each derived setting the user had, "NAME=-:" for one
// the user did not have, one after the other. A value may hold any byte but
// NUL, so it is counted, not delimited.
constexpr const char* kUserSettings = "VTL_USER_SETTINGS";

// No value means the user did not have the setting, which differs from a setting that was there
// but empty.
struct UserValue {
    std::string name;
    std::optional<std::string> value;
};

// Reads "A=3:x:yB=-:" as A with the value "x:y" and B as not set: the count 3 carries the reader
// over the colon inside the value. A malformed entry ends the reading, and the entries before it
// are kept.
std::vector<UserValue> ReadRecord() {
    std::vector<UserValue> record;
    const char* text = std::getenv(kUserSettings);
    std::string_view rest = text ? text : "";
    while (!rest.empty()) {
        std::size_t equals = rest.find('=');
        std::size_t colon = rest.find(':', equals);
        if (equals == std::string_view::npos || colon == std::string_view::npos) break;
        UserValue entry{std::string(rest.substr(0, equals)), std::nullopt};
        std::string_view length = rest.substr(equals + 1, colon - equals - 1);
        rest.remove_prefix(colon + 1);
        if (length != "-") {
            std::size_t n = 0;
            auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), n);
            if (error != std::errc() || end != length.data() + length.size() || n > rest.size())
                break;
            entry.value = std::string(rest.substr(0, n));
            rest.remove_prefix(n);
        }
        record.push_back(std::move(entry));
    }
    return record;
}

void WriteRecord(const std::vector<UserValue>& record) {
    std::string text;
    for (const UserValue& e : record) {
        text += e.name + "=";
        text += e.value ? std::to_string(e.value->size()) + ":" + *e.value : "-:";
    }
    setenv(kUserSettings, text.c_str(), 1);
}

std::vector<int> g_kept;

}  // namespace

void SetDerived(std::string_view name, std::string_view value) {
    std::vector<UserValue> record = ReadRecord();
    std::string key(name);
    bool known = std::any_of(record.begin(), record.end(),
                             [&](const UserValue& e) { return e.name == key; });
    // Only the first call for a name saves a value. A later one would find the suite's own value
    // and record it as the user's.
    if (!known) {
        const char* had = std::getenv(key.c_str());
        record.push_back({key, had ? std::optional<std::string>(had) : std::nullopt});
        WriteRecord(record);
    }
    setenv(key.c_str(), std::string(value).c_str(), 1);
}

void KeepFromOutside(int fd) {
    if (std::find(g_kept.begin(), g_kept.end(), fd) == g_kept.end()) g_kept.push_back(fd);
}

// The system can hand out a closed descriptor's number again, so an entry left behind would apply
// to another file.
void ForgetDescriptor(int fd) {
    std::erase(g_kept, fd);
}

std::vector<std::string> OutsideEnvironment() {
    std::vector<UserValue> record = ReadRecord();
    auto suiteSets = [&](std::string_view name) {
        return std::find(std::begin(kOwnSettings), std::end(kOwnSettings), name) !=
                   std::end(kOwnSettings) ||
               std::any_of(record.begin(), record.end(),
                           [&](const UserValue& e) { return e.name == name; });
    };
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        if (!suiteSets(text.substr(0, text.find('=')))) environment.emplace_back(text);
    }
    // Settings the user did not have are left out altogether, not passed on empty.
    for (const UserValue& e : record) {
        if (e.value) environment.push_back(e.name + "=" + *e.value);
    }
    return environment;
}

// The span looks into the list itself and must not be used after a descriptor is added or
// forgotten.
std::span<const int> DescriptorsKeptFromOutside() {
    return g_kept;
}

}  // namespace vtl::suite
