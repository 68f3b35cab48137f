// The names DOSBox 0.74 shows for the entries of a host folder it mounts,
// which host entry each of its names reaches, and which it cannot open.
// Learnt from DOSBox's behaviour (tests/dos/dosbox_oracle_test.cpp asks the
// real program) and its published source.
//
// DOSBox reads a folder once, when a DOS program first needs it, in the
// order the host's directory read gives (".", ".." and dot-files included),
// and names each entry as it comes, knowing only the entries read before:
//
// 1. The host name in capitals (a-z only: every other byte, UTF-8 included,
//    stays as it is) with its blanks taken out: "zeta tool.exe" ZETATOOL.EXE.
// 2. That name is kept when no blank was taken out, at most 8 characters
//    come before its first dot and at most 3 after it (later dots count as
//    characters there: "a.b.c" stays A.B.C, "[x].com" [X].COM, "con.txt"
//    CON.TXT), and no entry read before holds it already. A trailing dot
//    goes: "foo." is FOO.
// 3. Any other entry gets a generated name. When more than 3 characters
//    follow the first dot, leading dots go first (".hidden" HIDDEN). Then:
//    the characters before the first dot, cut so that "~" and the number
//    fit in 8, "~" and the number, and "." with up to 3 characters of the
//    last extension: VERYLO~1.TXT, VERYL~10.TXT.
// 4. The number: DOSBox keeps its generated names ordered by name and
//    looks there, by halving, for one that starts like this entry's name
//    (as many characters as stand before that name's "~", more when this
//    name's part before the dot is longer than that "~" and its number
//    allow); from the first it hits it walks on while the names still
//    match, and takes the number of the last one plus 1 (1 when it hits
//    none). In effect names are numbered per six-character prefix in read
//    order, across extensions; a case twin read after its twin, or a host
//    name like an alias already given, is numbered with them; from ~10 on
//    the prefix shrinks to five characters and the halving can land
//    elsewhere, so only this very procedure gives DOSBox's numbers.
//
// The folder's entries stay ordered by name, those of one name in read
// order, and a DOS name reaches the entry a halving search over them hits:
// when two entries hold one name (a host file named like the generated
// name of an entry read before it), only one of them can be reached.
//
// DOSBox lists an entry by looking its name up again, and shows what that
// lookup reaches: where two entries hold one name, both show as the one
// reached (a folder among files of its name shows as a file, and cannot be
// entered). An entry whose name reaches nothing is listed nowhere: a kept
// name that still ends in a dot once its last dot is gone ("gy.." GY.,
// "abc..." ABC..), since every lookup drops a trailing dot (GY. reaches a
// GY beside it, and then shows as that). So is one whose name reaches an
// entry DOSBox cannot look at (a symbolic link that leads nowhere); a link
// that leads somewhere is what it leads to. Each of them still counts for
// the names after it.
//
// Not followed: DOSBox also accepts Wine's hashed short names
// ("ABCD~XYZ") for entries; nothing here gives or takes them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos/short_names.h"

namespace vtl::dos {

// The names DOSBox gives host entries read in this order, in the same
// order.
std::vector<std::string> DosboxNames(const std::vector<std::string>& hostNamesInReadOrder);

// Whether DOSBox lists an entry it names `dosName` in a folder whose names
// `names` are in its order, as far as names tell: when the name reaches an
// entry (DosboxReach), which all do but a name ending in a dot ("GY." of
// "gy..") without a GY beside it.
bool DosboxLists(const std::vector<std::string>& names, std::string_view dosName);

// The positions of `names` in the order DOSBox keeps a folder: by name,
// byte by byte, those of one name in read order.
std::vector<std::size_t> DosboxFolderOrder(const std::vector<std::string>& names);

// Where a DOS name leads in a folder whose names `names` are in DOSBox's
// order (DosboxFolderOrder): the position DOSBox's search hits, or nothing.
// `dosName` is taken as DOSBox takes it: a-z in capitals, a trailing dot
// dropped.
std::optional<std::size_t> DosboxReach(const std::vector<std::string>& names,
                                       std::string_view dosName);

// Why DOSBox cannot open a file it shows under `dosName`, or kOpens.
// kRefusedName: a character its name check refuses (anything but A-Z 0-9
// $ # @ ( ) ! % { } ` ~ _ - & ' + ^ * ? and the codes A0h BDh E5h F6h FFh:
// "[X].COM", raw UTF-8 bytes) or a second dot ("A.B.C"). kDevice: the part
// before the dot names one of its devices (CON NUL AUX PRN COM1 COM2 LPT1
// EMMXXXX0 MSCD001 in its standard setup), whatever the extension; COM3,
// LPT2 and CLOCK$ are files there.
enum class DosboxOpen { kOpens, kRefusedName, kDevice };
DosboxOpen DosboxOpens(std::string_view dosName);

// Whether `dosName`, the name DOSBox shows for host entry `hostName`, is one
// it generated (and may number anew when the folder changes) rather than
// the host name itself in capitals.
bool DosboxGenerated(std::string_view hostName, std::string_view dosName);

// The DOS path DOSBox shows for host entry `host` on a drive mounted at
// `root`: "\GAMES\COMMAN~1\KEEN.EXE", each folder named as it is now; "\"
// for the root. Nothing when `host` is not below `root` or a part of it is
// missing.
std::optional<std::string> DosboxPath(const std::filesystem::path& root,
                                      const std::filesystem::path& host);

// A part of a host path whose DOSBox name leads elsewhere in its folder.
struct DosboxMiss {
    std::filesystem::path entry;                   // the host folder or file
    std::string dosName;                           // the name DOSBox gives it
    std::optional<std::filesystem::path> reached;  // what that name reaches, if anything
};

// The first part of `host` below `root` (a folder on the way, or `host`
// itself) that DOSBox cannot reach by the name it gives it, for that name
// reaches another entry of its folder (one named like its alias) or none;
// nothing when every part is reached.
std::optional<DosboxMiss> DosboxMisses(const std::filesystem::path& root,
                                       const std::filesystem::path& host);

namespace detail {

// Entries of a listing in the order the host read them ("." and ".." and
// dot-files included), each given the name DOSBox gives it.
void NameInReadOrder(Listing& entries);

// Entries so named, of `directory`, put in the order DOSBox keeps them,
// where they stand: by name, those of one name in read order. Dot-files
// and those DOSBox lists nowhere are marked hidden; every other entry takes
// the type of the entry its name reaches (itself, or the one the halving
// search hits among those of its name, or what a link leads to).
void PutInDosboxOrder(Listing& entries, const std::filesystem::path& directory);

// The entries of `directory`, read, named and put in DOSBox's order.
// Throws the code of a directory that cannot be read.
Listing DosboxListing(const std::filesystem::path& directory);
// The same for `directory` open as `fd`, which stays open.
Listing DosboxListing(int fd, const std::filesystem::path& directory);

// The host name of the entry `entry`'s name reaches among `entries` in
// DOSBox's order (DosboxListing), which DOSBox shows in its place: its own,
// or that of the first holder of a name it shares.
std::string_view DosboxShownHost(const Listing& entries, const Listing::Entry& entry);

// A name as DOSBox looks it up (a-z in capitals, a trailing dot dropped),
// when it could be a name DOSBox shows: at most 8 characters before the
// first dot and 3 after it.
std::optional<std::string> DosboxLookupForm(std::string_view name);

// The entry DOSBox reaches under `dosName` in entries in its order.
std::optional<std::size_t> DosboxReachEntry(const Listing& entries, std::string_view dosName);

}  // namespace detail

}  // namespace vtl::dos
