// 8.3 names: which names DOS accepts, host names in their DOS form, and the
// short aliases of host names that have none. This is the stable naming rule
// (VTL_NAMES=stable, naming_rule.h); the names DOSBox shows are in
// dosbox_names.h.
//
// The alias rule. A host name that is no valid 8.3 name (too long, two dots,
// characters outside CP437 or refused by DOS, no valid UTF-8, a DOS device
// name such as CON or NUL.TXT) shows under an alias made from that host name
// alone:
//
//   up to 2 leading characters of the name  +  4 characters (0-9, A-Z) of a
//   hash of the whole host name  +  "~1"  +  "." and the first 3 characters
//   of the last extension, if it has one
//
// e.g. "zeta tool.exe" -> "ZE" "xxxx" "~1" ".EXE". Only characters DOS
// accepts are taken, in DOS capitals. The hash is FNV-1a over the host name's
// bytes, finished with the splitmix64 mixer, modulo 36^4, so adding, removing
// or renaming other entries of the folder never changes an alias.
//
// Collisions. Two host names of one folder can still give the same alias:
// about one pair in 1.7 million that share the leading characters and the
// extension. Then the names of that one alias are taken in host byte order:
// the first keeps "~1", the next gets "~2", and so on, each skipping a name
// a host entry holds as its own 8.3 name (a real "AB12CD~1.TXT" keeps its
// name). Only the names of such a pair can move, and only when the other
// appears or goes.
//
// Case twins. Host names that are valid 8.3 names and differ only in case
// ("README.TXT", "readme.txt", "ReadMe.txt") all stand for one DOS name. The
// name written in capitals keeps it (that is how the suite creates files);
// when there is none, the name in small letters; when there is neither, the
// first byte by byte. Every other twin shows under its own alias.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos/mapped_array.h"
#include "common/dos/packed_name.h"

namespace vtl::dos::detail {

// DOS's capital of a CP437 code: a-z and the eight small letters of the code
// page that have a capital in it (e acute 82h -> 90h, a umlaut 84h -> 8Eh,
// ...); every other code stays as it is.
unsigned char DosUpper(unsigned char code);
// The small letter of a capital DosUpper gives, else the code itself.
unsigned char DosLower(unsigned char code);

// The name in DOS capitals when it is a valid 8.3 name of CP437 bytes: 1-8
// characters, optionally a dot and 1-3 more, each A-Z, 0-9, one of
// ! # $ % & ' ( ) - @ ^ _ ` { } ~ or a code of 128-255; never a DOS device
// name (CON, NUL, AUX, PRN, COM1-COM4, LPT1-LPT3, CLOCK$, with any extension).
std::optional<std::string> ValidShortName(std::string_view cp437Name);

// A host (UTF-8) name as CP437 bytes, or nothing when it is no valid UTF-8
// or holds characters outside the code page.
std::optional<std::string> HostToCp437(std::string_view hostName);
// The host name the suite creates for a DOS name: CP437 codes above 127
// become their UTF-8 characters.
std::string Cp437ToHost(std::string_view dosName);
// The host name of a DOS name written in small letters.
std::string SmallLetterHostName(std::string_view dosName);

// The alias of a host name with collision number `n` (1 unless it
// collides, see above).
std::string MakeAlias(std::string_view hostName, int n = 1);

struct NamedEntry {
    std::string host;
    std::string dos;
    unsigned char type = 0;  // the directory read's entry type (DT_REG, DT_DIR, ...)
    // A name starting with "." (".", ".." and dot-files): only DOSBox's
    // naming keeps such entries, for they take part in its numbering; the
    // suite never shows them.
    bool hidden = false;
};

// A folder's entries held compactly: each DOS name packed into two
// integers, the host names one after another in one buffer, each ended by
// a zero byte and found by its offset. No string per entry; both buffers
// grow without copies (mapped_array.h).
class Listing {
public:
    struct Entry {
        PackedName dos;
        std::uint32_t host = 0;  // where its host name starts in the buffer
        unsigned char type = 0;
        bool hidden = false;
        // The naming's own mark while it names the entries; means nothing after.
        std::uint8_t naming = 0;
    };

    std::size_t size() const { return entries_.size(); }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    const Entry* begin() const { return entries_.begin(); }
    const Entry* end() const { return entries_.end(); }
    std::string_view Host(const Entry& e) const { return HostText(e); }
    // The host name ended by its zero byte.
    const char* HostText(const Entry& e) const { return hosts_.data() + e.host; }
    std::string Dos(const Entry& e) const { return e.dos.Text(); }
    // The memory the listing holds.
    std::size_t Bytes() const { return sizeof(*this) + entries_.Bytes() + hosts_.Bytes(); }

    // Puts a host name in the buffer; returns its offset.
    std::uint32_t AddHost(std::string_view name) {
        const auto at = static_cast<std::uint32_t>(hosts_.size());
        char* to = hosts_.Extend(name.size() + 1);
        std::memcpy(to, name.data(), name.size());
        to[name.size()] = '\0';
        return at;
    }
    void Add(const Entry& e) { entries_.push_back(e); }
    Entry& At(std::size_t i) { return entries_[i]; }
    Entry* begin() { return entries_.begin(); }
    Entry* end() { return entries_.end(); }
    void Reserve(std::size_t entries, std::size_t hostBytes) {
        entries_.Reserve(entries);
        hosts_.Reserve(hostBytes);
    }
    void Shrink() {
        entries_.Shrink();
        hosts_.Shrink();
    }

private:
    MappedArray<char> hosts_;
    MappedArray<Entry> entries_;
};

// Every entry of a host directory in the order the host reads it, without
// DOS names: the one read of a directory that every naming starts from.
// Names starting with "." ("." and ".." and dot-files) are marked hidden and
// kept only when `keepHidden` says so. Throws the code of a directory that
// cannot be read.
Listing ReadListing(const std::filesystem::path& directory, bool keepHidden);
// The same from a directory open as `fd`, read from where it stands; the
// directory stays open.
Listing ReadListing(int fd, bool keepHidden);
// The same into `listing`, handing `added` the position of each entry as
// soon as it stands there, while the rest is still being read.
void ReadListingInto(const std::filesystem::path& directory, bool keepHidden, Listing& listing,
                     const std::function<void(std::size_t)>& added);
void ReadListingInto(int fd, bool keepHidden, Listing& listing,
                     const std::function<void(std::size_t)>& added);

// The entries of a host directory with their DOS names, ordered by DOS name
// byte by byte. Names starting with "." are left out (hidden). Costs one
// sort of the entries where they stand. Throws the code of a directory that
// cannot be read.
Listing ListDosNames(const std::filesystem::path& directory);
// The same for a directory open as `fd`, which stays open.
Listing ListDosNames(int fd);
// Of the directory open as `fd`, the entries a search for plain files of
// some DOS extensions needs (`extensions`, as ExtensionKeys gives them),
// named and ordered as ListDosNames names and orders them: every entry that
// is no plain file (DT_REG), and the plain files whose DOS extension is one
// of those or that of an entry kept for being no plain file. A name and its
// alias keep the host name's extension and only equal names meet, so a name
// depends on those of its own extension alone: the files left out change
// no name kept, nor their order; only they cost no naming. The listing is
// for the search's own use: it keeps the room it grew to.
Listing ListDosNames(int fd, const std::vector<std::uint32_t>& extensions);
// DOS extensions ("BAS", ...) as ListDosNames takes them.
std::vector<std::uint32_t> ExtensionKeys(const std::vector<std::string>& extensions);
// Puts the entries of `listing` in the order of their packed DOS names,
// where they stand; those of one name in the order of their host names in
// the buffer (the order they were read in).
void SortByDosName(Listing& listing);
// Puts the entries of `listing` back in the order they were read, where
// they stand: by where their host names stand in the buffer.
void SortByHostPlace(Listing& listing);
// Gives each entry of `listing` its DOS name and puts the entries in DOS-name
// order, where they stand.
void NameListing(Listing& listing);
// The same for names already read (host name and entry type).
std::vector<NamedEntry> NameEntries(std::vector<NamedEntry> entries);

}  // namespace vtl::dos::detail
