#include "tree/directory_scan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>

#include "common/base/error_code.h"
#include "common/base/text.h"
#include "common/console/console.h"
#include "common/dos/drives.h"
#include "common/dos/files.h"
#include "common/dos/find.h"
#include "common/location_record.h"
#include "tree/list_entry.h"
#include "tree/tree_trap.h"

namespace vtl::tree {
namespace {

constexpr std::string_view kAllEntries = "*.*";

// Only these three attribute values are listed as files by the browser:
// normal, read-only, archive.
constexpr std::array<int, 3> kPlainFileAttributes = {0x00, 0x01, 0x20};

// The entries of one work list, written a block of them at a time: a folder
// of 100,000 files is not 100,000 writes.
class ListWriter {
  public:
    explicit ListWriter(dos::RecordFile& list) : list_(list) {}

    void Add(std::string_view name) {
        const std::size_t at = block_.size();
        block_.resize(at + list_entry::kLength, list_entry::kNotChosen);
        const std::size_t width = std::min(name.size(), list_entry::kName.width);
        char* field = block_.data() + at + list_entry::kName.offset;
        std::memcpy(field, name.data(), width);
        std::memset(field + width, ' ', list_entry::kName.width - width);
        if (block_.size() >= kBlockEntries * list_entry::kLength) Flush();
    }

    void Flush() {
        if (block_.empty()) return;
        list_.WriteRecords(next_, block_);
        next_ += static_cast<long>(block_.size() / list_entry::kLength);
        block_.clear();
    }

  private:
    static constexpr std::size_t kBlockEntries = 4096;

    dos::RecordFile& list_;
    long next_ = 1;
    std::string block_;
};

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

bool IsProgramFileName(std::string_view name) {
    // Only the last three characters count, so XBAT without a dot is taken.
    std::string_view trimmed = TrimRight(name);
    for (std::string_view type : {"BAS", "BAT", "COM", "EXE"}) {
        if (EndsWith(trimmed, type)) return true;
    }
    return false;
}

std::string CurrentDriveText() {
    return std::string(1, dos::CurrentDrive()) + ":";
}

std::string CurrentDirectoryText(std::string_view hint) {
    char drive = hint.empty() ? dos::CurrentDrive() : AsciiCapital(hint.front());
    try {
        std::string path = dos::CurrentDirectory(drive);
        if (!path.empty() && path.front() == '\\') path.erase(0, 1);
        return std::string(1, drive) + ":\\" + path;
    } catch (const ErrorCode&) {
        return "";
    }
}

bool ReadinessProbe(TreeState& state, std::string_view root) {
    state.diskError = false;
    state.savedDirectory = CurrentDirectoryText(state.savedDirectory);
    std::string target(root);
    UnderTreeTrap(state, [&] { dos::ChangeDirectory(target); });
    // The default drive goes back to where it was whatever the first change did.
    UnderTreeTrap(state, [&] { dos::ChangeDirectory(state.savedDirectory); });
    return !state.diskError;
}

void ListDirectory(TreeState& state, std::string_view pattern) {
    state.directoryList.Close();
    state.fileList.Close();
    UnderTreeTrap(state, [] { dos::Delete(kDirectoryList); });
    UnderTreeTrap(state, [] { dos::Delete(kFileList); });
    state.directoryList.Open(kDirectoryList, list_entry::kLength);
    state.fileList.Open(kFileList, list_entry::kLength);
    ListWriter directories(state.directoryList);
    ListWriter files(state.fileList);

    auto take = [&](const dos::FindEntry& entry) {
        if (!entry.name.empty() && entry.name.front() == '.') return;
        int attribute = entry.attributes;
        bool plainFile = false;
        for (int a : kPlainFileAttributes) plainFile = plainFile || attribute == a;
        if (plainFile) {
            if (state.programFilter && !IsProgramFileName(entry.name)) return;
            files.Add(entry.name);
        } else if (attribute == dos::kAttrDirectory) {
            directories.Add(entry.name);
        }
    };
    // The entries go to the lists as they are found, none of them held. A
    // search that fails lists nothing, whatever DOS said; a failing write
    // of a list is the lists' own error.
    std::exception_ptr listError;
    try {
        dos::ForEachFound(pattern, dos::kAttrDirectory, dos::FindDetail::kKinds,
                          [&](const dos::FindEntry& entry) {
                              if (listError) return;
                              try {
                                  take(entry);
                              } catch (...) {
                                  listError = std::current_exception();
                              }
                          });
    } catch (const ErrorCode&) {
    }
    if (listError) std::rethrow_exception(listError);
    directories.Flush();
    files.Flush();
}

std::string PatternDirectory(std::string_view pattern) {
    std::size_t cut = pattern.rfind('\\');
    return std::string(cut == std::string_view::npos ? pattern : pattern.substr(0, cut));
}

bool PathFits(std::string_view pattern) {
    return PatternDirectory(pattern).size() <= location_record::kPath.width;
}

std::string SubPattern(std::string_view pattern, std::string_view name) {
    std::string base(pattern);
    if (base.find('\\') == std::string::npos) base.insert(0, "\\");
    base.erase(base.rfind('\\') + 1);
    return base + std::string(TrimRight(name)) + "\\" + std::string(kAllEntries);
}

std::string UpOneLevel(std::string_view pattern) {
    if (pattern.size() < kShortestPattern) return std::string(pattern);
    std::string s(pattern);
    while (!s.empty() && s.back() != '\\') s.pop_back();
    if (!s.empty()) s.pop_back();
    // The parent's "\" lies between the third and the second-last character.
    for (std::size_t i = s.size() >= 2 ? s.size() - 2 : 0; s.size() >= 2 && i >= 2; --i) {
        if (s[i] == '\\') {
            s.erase(i + 1);
            break;
        }
    }
    return s + std::string(kAllEntries);
}

}  // namespace vtl::tree
