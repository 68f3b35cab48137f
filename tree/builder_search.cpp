// The builder's search over a drive. Each folder is opened by its
// descriptor from the one above it and read once; of a folder on the
// search's path only what the search still needs stays: the DOS names of
// its programs of the wanted types and of its subfolders, and the host
// names of the subfolders alone. The records go to FLOC.DAT a block at a
// time.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/base/error_code.h"
#include "common/base/text.h"
#include "common/console/console.h"
#include "common/dos/dos_paths.h"
#include "common/dos/dos_state.h"
#include "common/dos/dosbox_names.h"
#include "common/dos/name_lookup.h"
#include "common/dos/naming_rule.h"
#include "common/dos/short_names.h"
#include "common/location_record.h"
#include "tree/builder_screen.h"
#include "tree/directory_scan.h"

namespace vtl::tree {
namespace {

namespace fs = std::filesystem;
using dos::detail::Listing;
using dos::detail::PackedName;

// DOS keeps at most 63 characters of directories after the drive's "X:\";
// the builder descends no deeper.
constexpr std::size_t kLongestDirectory = 66;
// Records written at once: a drive of 10,000 programs is not 10,000 writes.
constexpr std::size_t kBlockRecords = 256;

std::size_t g_largestPathBytes = 0;

// The types searched for (".BAS" ...), matched against the end of a packed
// DOS name without making its text: a name's bytes stand big-endian in its
// 128 bits, so its last bytes are a shift away.
class ProgramTypes {
  public:
    explicit ProgramTypes(const std::vector<std::string>& types) : types_(types) {
        for (const std::string& type : types) {
            if (type.empty() || type.size() > PackedName::kWidth) {
                if (type.empty()) anyName_ = true;
                continue;
            }
            tails_.push_back({Wide(PackedName::Of(type)) >> (128 - 8 * type.size()),
                              static_cast<unsigned>(type.size())});
        }
    }

    // The types as the DOS extensions they are ("BAS" of ".BAS"), when each
    // is a dot and one to three characters: then a name matches only if its
    // extension is one of them.
    std::optional<std::vector<std::uint32_t>> Extensions() const {
        if (anyName_) return std::nullopt;
        std::vector<std::string> extensions;
        for (const std::string& type : types_) {
            if (type.size() < 2 || type.size() > 4 || type[0] != '.' ||
                type.find('.', 1) != std::string::npos)
                return std::nullopt;
            extensions.push_back(type.substr(1));
        }
        return dos::detail::ExtensionKeys(extensions);
    }

    // Whether the name, blanks at its end aside, ends in one of the types.
    bool Match(const PackedName& name) const {
        if (anyName_) return true;
        const unsigned length = Length(name);
        if (length == 0) return false;
        const unsigned __int128 bytes = Wide(name) >> (128 - 8 * length);
        if ((bytes & 0xFF) == ' ') return MatchText(name);
        for (const Tail& t : tails_) {
            if (t.length <= length && (bytes & Mask(t.length)) == t.bytes) return true;
        }
        return false;
    }

  private:
    struct Tail {
        unsigned __int128 bytes;
        unsigned length;
    };

    static unsigned __int128 Wide(const PackedName& p) {
        return static_cast<unsigned __int128>(p.high) << 64 | p.low;
    }
    static unsigned __int128 Mask(unsigned length) {
        return (static_cast<unsigned __int128>(1) << (8 * length)) - 1;
    }
    // The low word's last four bytes are always zero.
    static unsigned Length(const PackedName& p) {
        if (p.low != 0) return 16 - static_cast<unsigned>(__builtin_ctzll(p.low)) / 8;
        if (p.high != 0) return 8 - static_cast<unsigned>(__builtin_ctzll(p.high)) / 8;
        return 0;
    }
    bool MatchText(const PackedName& name) const {
        char text[PackedName::kWidth];
        const std::string_view trimmed = TrimRight(std::string_view(text, name.CopyTo(text)));
        for (const Tail& t : tails_) {
            if (t.length > trimmed.size()) continue;
            if (Wide(PackedName::Of(trimmed.substr(trimmed.size() - t.length))) >>
                    (128 - 8 * t.length) ==
                t.bytes)
                return true;
        }
        return false;
    }

    std::vector<std::string> types_;
    std::vector<Tail> tails_;
    bool anyName_ = false;
};

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

struct Identity {
    dev_t device;
    ino_t inode;
};

Identity IdentityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino};
}

// A folder on the search's path: its device and inode, or until they are
// asked for, the descriptor it is open as.
struct PathFolder {
    int fd = -1;
    bool known = false;
    Identity id{};
};

// Opens subfolder `host` of the folder open as `fd` when it is a folder of
// that folder's own mount, reached by no link: such a folder is no folder
// above it (a folder has one parent and no second name), so it is searched
// without asking where it stands. -1 for any other entry, and where the
// kernel cannot open so: the caller then opens it as before and looks.
int OpenPlainSubfolder(int fd, const char* host) {
    static bool refused = false;
    if (refused) return -1;
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS;
    const int opened = static_cast<int>(syscall(SYS_openat2, fd, host, &how, sizeof how));
    if (opened < 0 && (errno == ENOSYS || errno == EPERM || errno == EINVAL || errno == E2BIG))
        refused = true;
    return opened;
}

// Whether DOS enters the folder `host` of a listing in DOSBox's order under
// the name `dos`, as the path layer looks a part up: "NAME." is NAME, and
// the lookup drops a trailing dot of its own. "GY." enters GY; "B.." (of a
// file "B...", shown as the folder "b.." it reaches) is looked up as B, and
// DOSBox cannot enter it either. A name with no trailing dot is looked up as
// it stands and reaches what it shows.
bool Enterable(const Listing& listing, std::string_view dos, std::string_view host) {
    if (dos.size() < 2 || dos.back() != '.') return true;
    dos.remove_suffix(1);
    const std::optional<std::string> wanted = dos::detail::LookupName(dos);
    if (!wanted) return false;
    const std::optional<std::size_t> at = dos::detail::DosboxReachEntry(listing, *wanted);
    return at && listing.Host(listing[*at]) == host;
}

// Whether host path `path` leads, links resolved, into the drive's folder.
bool LeadsInside(const std::string& path, const fs::path& root) {
    char* real = realpath(path.c_str(), nullptr);
    const bool inside = real && dos::detail::IsWithin(fs::path(real), root);
    std::free(real);
    return inside;
}

// The devices and inodes of the folders from the drive's root down to
// `folder`, part by part as its host path names them.
std::vector<Identity> PathIdentities(const fs::path& root, const fs::path& folder) {
    std::vector<Identity> identities;
    fs::path p = root;
    struct stat st {};
    if (stat(p.c_str(), &st) == 0) identities.push_back(IdentityOf(st));
    for (const fs::path& part : folder.lexically_relative(root)) {
        if (part.empty() || part == ".") continue;
        p /= part;
        if (stat(p.c_str(), &st) == 0) identities.push_back(IdentityOf(st));
    }
    return identities;
}

// The "Found:" line of the builder's window. Each program found replaces
// the line; only the characters that change are written, and the screen
// ends as if the whole line had been blanked and written again. A line that
// ends before the blanks do, over one that did, leaves nothing of itself
// behind the next: such a line is written only once kShowEvery has passed
// since the last write (the terminal shows the screen every 50 ms), or
// when the search ends (Flush), and the screen is then as if each had been.
class FoundLine {
  public:
    void Show(std::string_view directory, std::string_view name) {
        line_.assign("Found: ").append(directory).append("\\").append(name);
        pending_ = true;
        if (!shown_.empty() && std::max(line_.size(), shown_.size()) <= kWidest && !Due()) return;
        Write();
    }
    // Writes the line shown last, if it is not yet.
    void Flush() {
        if (pending_) Write();
    }
    // The line as the builder left it before the search.
    void Clear(const TreeState& state) {
        ClearFoundLine(state);
        shown_.clear();
        pending_ = false;
    }

  private:
    static constexpr int kRow = 21;
    static constexpr int kColumn = 13;
    static constexpr int kBlankFrom = 20;
    static constexpr int kBlanks = 50;
    // A line that ends before the blanks do.
    static constexpr std::size_t kWidest = kBlankFrom + kBlanks - kColumn;
    static constexpr long long kShowEvery = 20'000'000;  // nanoseconds

    static long long Now() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
        return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }
    bool Due() const { return Now() - written_ >= kShowEvery; }

    void Write() {
        if (shown_.empty() || std::max(line_.size(), shown_.size()) > kWidest) {
            con::Locate(kRow, kBlankFrom);
            con::PrintBlanks(kBlanks);
            con::Locate(kRow, kColumn);
            con::Print(line_);
        } else {
            std::size_t same = 0;
            while (same < line_.size() && same < shown_.size() && line_[same] == shown_[same])
                ++same;
            con::Locate(kRow, kColumn + static_cast<int>(same));
            con::Print(std::string_view(line_).substr(same));
            if (line_.size() < shown_.size()) {
                con::PrintBlanks(static_cast<int>(shown_.size() - line_.size()));
                con::Locate(kRow, kColumn + static_cast<int>(line_.size()));
            }
        }
        shown_ = line_;
        pending_ = false;
        written_ = Now();
    }

    std::string shown_;  // what the line shows from kColumn on, when written here
    std::string line_;   // the line of the program found last
    bool pending_ = false;
    long long written_ = 0;
};

// The records found, written to FLOC.DAT a block at a time. A block whose
// write fails leaves the file as it was (each write is whole or nothing)
// and is written again record by record, so that a full disk or a failing
// write leaves the file, and the screen, as writing each record as it was
// found would have: every record before the one refused, and that record's
// predecessor the last program shown.
class RecordBlock {
  public:
    RecordBlock(const TreeState& state, dos::RecordFile& file, FoundLine& found, long first)
        : state_(state), file_(file), found_(found), first_(first) {}

    void Add(const LocationRecord& record) {
        bytes_.append(record.Bytes());
        if (bytes_.size() >= kBlockRecords * location_record::kLength) Flush();
    }

    void Flush() {
        if (bytes_.empty()) return;
        try {
            file_.WriteRecords(first_, bytes_);
        } catch (const ErrorCode&) {
            try {
                WriteEach();
            } catch (...) {
                bytes_.clear();  // written as far as it goes: never again
                throw;
            }
        }
        first_ += static_cast<long>(bytes_.size() / location_record::kLength);
        last_.assign(bytes_, bytes_.size() - location_record::kLength, location_record::kLength);
        bytes_.clear();
    }

  private:
    void WriteEach() {
        constexpr std::size_t kLength = location_record::kLength;
        for (std::size_t at = 0; at < bytes_.size(); at += kLength) {
            try {
                file_.Write(first_ + static_cast<long>(at / kLength), bytes_.substr(at, kLength));
            } catch (...) {
                const std::string_view shown =
                    at > 0 ? std::string_view(bytes_).substr(at - kLength, kLength) : last_;
                if (shown.empty()) {
                    found_.Clear(state_);
                } else {
                    const LocationRecord record = LocationRecord::FromBytes(shown);
                    found_.Show(TrimRight(record.Path()), TrimRight(record.File()));
                    found_.Flush();
                }
                throw;
            }
        }
    }

    const TreeState& state_;
    dos::RecordFile& file_;
    FoundLine& found_;
    long first_;
    std::string bytes_;
    std::string last_;  // the last record this search wrote before the block
};

// What the search keeps of one entry of a folder on its path.
struct Kept {
    enum Kind : std::uint8_t {
        kProgram,
        // A folder, or a link that leads to one: whether it is a link is
        // told when it is opened (a listing may give a link the kind of
        // what it leads to).
        kFolder,
        // A folder whose DOS name holds a path separator (DOSBox may keep
        // one): its DOS path is looked up part by part, as DOS would.
        kFolderByPath,
    };
    PackedName dos;
    std::uint32_t host = 0;  // where the subfolder's host name starts
    Kind kind = kProgram;
};

struct Folder {
    std::vector<Kept> entries;
    std::string hosts;  // the subfolders' host names, each ended by a zero byte

    std::size_t Bytes() const { return entries.capacity() * sizeof(Kept) + hosts.capacity(); }
};

class DriveSearch {
  public:
    DriveSearch(TreeState& state, const std::vector<std::string>& types, SearchCount& count,
                fs::path root)
        : types_(types),
          extensions_(types_.Extensions()),
          count_(count),
          root_(std::move(root)),
          dosbox_(dos::Naming() == dos::NamingRule::kDosbox),
          block_(state, state.locations, found_, count.next) {}

    // Searches the folder at host path `host`, whose DOS path is
    // `directory` ("C:", "C:\DOS").
    void Start(const std::string& directory, const fs::path& host) {
        try {
            SearchByPath(directory, host);
        } catch (...) {
            try {
                block_.Flush();
            } catch (...) {
            }
            try {
                found_.Flush();
            } catch (...) {
            }
            throw;
        }
        block_.Flush();
        found_.Flush();
    }

  private:
    // A folder reached by its host path: a search's start, or a folder
    // whose DOS path DOS looks up part by part.
    void SearchByPath(const std::string& directory, const fs::path& host) {
        Descriptor folder(open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) return;
        std::vector<PathFolder> path;
        for (const Identity& id : PathIdentities(root_, host)) path.push_back({-1, true, id});
        path.swap(path_);
        std::string hostPath = host.native();
        std::string dos = directory;
        Search(folder.get(), dos, hostPath, LeadsInside(hostPath, root_));
        path.swap(path_);
    }

    // The entries of the folder the search still needs, in DOS order.
    Folder Read(int fd, const std::string& hostPath) {
        Folder kept;
        Listing listing;
        try {
            // Under the stable rule only the entries the search needs are named.
            listing = dosbox_       ? dos::detail::DosboxListing(fd, hostPath)
                      : extensions_ ? dos::detail::ListDosNames(fd, *extensions_)
                                    : dos::detail::ListDosNames(fd);
        } catch (const ErrorCode&) {
            return kept;  // a folder that cannot be read looks empty
        }
        // Under DOSBox's names an entry shows as the one its name reaches.
        auto hostOf = [&](const Listing::Entry& e) {
            return dosbox_ ? dos::detail::DosboxShownHost(listing, e) : listing.Host(e);
        };
        // What each entry is to the search is marked on it first, so that
        // the room for those kept is taken once.
        constexpr std::uint8_t kLeft = 0xFF;
        std::size_t count = 0;
        std::size_t hostBytes = 0;
        for (Listing::Entry& e : listing) {
            e.naming = kLeft;
            const std::optional<Kept::Kind> kind = KindOf(fd, listing, e, hostOf);
            if (!kind) continue;
            e.naming = *kind;
            ++count;
            if (*kind != Kept::kProgram) hostBytes += hostOf(e).size() + 1;
        }
        kept.entries.reserve(count);
        kept.hosts.reserve(hostBytes);
        for (const Listing::Entry& e : listing) {
            if (e.naming == kLeft) continue;
            Kept k{e.dos, 0, static_cast<Kept::Kind>(e.naming)};
            if (k.kind != Kept::kProgram) {
                k.host = static_cast<std::uint32_t>(kept.hosts.size());
                kept.hosts.append(hostOf(e)).push_back('\0');
            }
            kept.entries.push_back(k);
        }
        return kept;
    }

    // What the search keeps of an entry of the folder open as `fd`, if anything.
    template <typename HostOf>
    std::optional<Kept::Kind> KindOf(int fd, const Listing& listing, const Listing::Entry& e,
                                     const HostOf& hostOf) const {
        if (e.hidden) return std::nullopt;
        const auto first = static_cast<char>(e.dos.high >> 56);
        if (first == '\0' || first == '.') return std::nullopt;
        unsigned char type = e.type;
        const bool program = types_.Match(e.dos);
        if (type == DT_REG) return program ? std::optional(Kept::kProgram) : std::nullopt;
        const std::string_view host = hostOf(e);
        const char* hostName = host.data();  // each host name ends in a zero byte
        struct stat st {};
        if (type == DT_UNKNOWN) {
            if (fstatat(fd, hostName, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
            type = S_ISLNK(st.st_mode)   ? DT_LNK
                   : S_ISDIR(st.st_mode) ? DT_DIR
                   : S_ISREG(st.st_mode) ? DT_REG
                                         : DT_UNKNOWN;
        }
        char name[PackedName::kWidth];
        const std::string_view dos(name, e.dos.CopyTo(name));
        const Kept::Kind folder = dos.find_first_of("\\/") != std::string_view::npos
                                      ? Kept::kFolderByPath
                                      : Kept::kFolder;
        const bool enterable = !dosbox_ || Enterable(listing, dos, host);
        if (type == DT_REG) return program ? std::optional(Kept::kProgram) : std::nullopt;
        if (type == DT_DIR) return enterable ? std::optional(folder) : std::nullopt;
        if (type != DT_LNK) return std::nullopt;
        // A link shows as what it leads to, a dangling one not at all.
        if (fstatat(fd, hostName, &st, 0) != 0) return std::nullopt;
        if (S_ISDIR(st.st_mode)) return enterable ? std::optional(folder) : std::nullopt;
        if (S_ISREG(st.st_mode) && program) return Kept::kProgram;
        return std::nullopt;
    }

    bool OnPath(const Identity& id) {
        for (PathFolder& p : path_) {
            struct stat st {};
            if (!p.known && fstat(p.fd, &st) == 0) {
                p.id = IdentityOf(st);
                p.known = true;
            }
            if (p.known && p.id.device == id.device && p.id.inode == id.inode) return true;
        }
        return false;
    }

    // `dos` and `hostPath` are the folder's DOS and host paths; each
    // subfolder's are added to them while it is searched.
    void Search(int fd, std::string& dos, std::string& hostPath, bool inside) {
        Folder folder = Read(fd, hostPath);
        held_ += folder.Bytes();
        g_largestPathBytes = std::max(g_largestPathBytes, held_);
        const bool fits = dos.size() <= location_record::kPath.width;
        LocationRecord record(dos, "");
        for (const Kept& entry : folder.entries) {
            if (count_.next > location_record::kMaxRecords) break;  // the editor reads no more
            char text[PackedName::kWidth];
            const std::string_view name = TrimRight(std::string_view(text, entry.dos.CopyTo(text)));
            if (entry.kind == Kept::kProgram) {
                if (!fits) {
                    ++count_.leftOut;
                    continue;
                }
                record.Set(location_record::kFile, name);
                block_.Add(record);
                found_.Show(dos, name);
                ++count_.next;
                continue;
            }
            if (dos.size() + 1 + name.size() > kLongestDirectory) continue;
            Descend(fd, entry, folder.hosts.data() + entry.host, name, dos, hostPath, inside);
        }
        held_ -= folder.Bytes();
    }

    // A link back onto the search's own path, or out of the drive, is not
    // searched: each program is found once on every path that is no loop.
    void Descend(int fd, const Kept& entry, const char* host, std::string_view name,
                 std::string& dos, std::string& hostPath, bool inside) {
        const std::size_t dosLength = dos.size();
        const std::size_t hostLength = hostPath.size();
        dos.append("\\").append(name);
        hostPath.append("/").append(host);
        struct Restore {
            std::string& dos;
            std::string& host;
            std::size_t dosLength, hostLength;
            ~Restore() {
                dos.resize(dosLength);
                host.resize(hostLength);
            }
        } restore{dos, hostPath, dosLength, hostLength};

        if (entry.kind == Kept::kFolderByPath) {
            struct stat st {};
            if (fstatat(fd, host, &st, 0) != 0 || OnPath(IdentityOf(st))) return;
            if (!(S_ISLNK(LinkMode(fd, host)) ? LeadsInside(hostPath, root_) : inside)) return;
            dos::detail::ResolvedPath where;
            try {
                where = dos::detail::Resolve(dos + "\\");
            } catch (const ErrorCode&) {
                return;
            }
            if (!where.exists) return;
            SearchByPath(dos, where.host);
            return;
        }
        const int plain = OpenPlainSubfolder(fd, host);
        if (plain >= 0) {
            Descriptor sub(plain);
            if (!inside) return;
            path_.push_back({plain, false, {}});
            Search(plain, dos, hostPath, true);
            path_.pop_back();
            return;
        }
        // A link is opened only by the second try: a link leads into the
        // drive's folder or is not searched.
        bool linked = false;
        int opened = openat(fd, host, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (opened < 0 && (errno == ENOTDIR || errno == ELOOP)) {
            opened = openat(fd, host, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            linked = true;
        }
        Descriptor sub(opened);
        if (sub.get() < 0) return;
        struct stat st {};
        if (fstat(sub.get(), &st) != 0) return;
        const Identity id = IdentityOf(st);
        if (OnPath(id)) return;
        if (!(linked ? LeadsInside(hostPath, root_) : inside)) return;
        path_.push_back({sub.get(), true, id});
        Search(sub.get(), dos, hostPath, true);
        path_.pop_back();
    }

    static mode_t LinkMode(int fd, const char* host) {
        struct stat st {};
        return fstatat(fd, host, &st, AT_SYMLINK_NOFOLLOW) == 0 ? st.st_mode : 0;
    }

    const ProgramTypes types_;
    const std::optional<std::vector<std::uint32_t>> extensions_;
    SearchCount& count_;
    const fs::path root_;
    const bool dosbox_;
    FoundLine found_;
    RecordBlock block_;
    std::vector<PathFolder> path_;  // the folders from the root to the one searched
    std::size_t held_ = 0;
};

}  // namespace

void SearchTree(TreeState& state, std::string_view pattern, const std::vector<std::string>& types,
                SearchCount& count) {
    const std::size_t cut = pattern.find_last_of("\\/:");
    const std::string_view directoryPart =
        cut == std::string_view::npos ? "." : pattern.substr(0, cut + 1);
    dos::detail::ResolvedPath where;
    fs::path root;
    try {
        where = dos::detail::Resolve(directoryPart);
        if (!where.exists) return;
        root = *dos::detail::State().roots[where.drive];
    } catch (const ErrorCode&) {
        return;  // a search that fails finds nothing, whatever DOS said
    }
    DriveSearch search(state, types, count, root);
    search.Start(PatternDirectory(pattern), where.host);
}

namespace testing {

std::size_t LargestSearchPathBytes() {
    const std::size_t largest = g_largestPathBytes;
    g_largestPathBytes = 0;
    return largest;
}

}  // namespace testing

}  // namespace vtl::tree
