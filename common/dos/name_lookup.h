// The one lookup of DOS names in host directories that every service of the
// layer uses: opening, creating, deleting and renaming files, the existence
// test, directory search, changing directory and the program lookup. A DOS
// name or an alias reaches the same host entry everywhere.
//
// Under the stable rule a name that exists as written in capitals or in
// small letters is found without reading the directory (the case-twin rule
// makes it the entry that holds the name); under DOSBox's rule only the
// listing tells, since DOSBox gives a name to whichever twin it reads first.
// Any other name needs the directory's listing; a listing is kept and used
// again only while the directory cannot have changed: the same device, inode
// and change time, and that change time more than two seconds older than the
// listing, so that no later change can carry the same time stamp on any file
// system (FAT counts in two seconds). A cached answer is therefore never
// stale; a directory changed in the last two seconds is simply read again.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos/short_names.h"

namespace vtl::dos::detail {

// The entries of `directory` with their DOS names under the naming rule in
// force, ordered by DOS name; under dosbox's rule they include the hidden
// entries, in DOSBox's own order (see dosbox_names.h).
// Throws the code of a directory that cannot be read.
std::shared_ptr<const Listing> DirectoryListing(const std::filesystem::path& directory);

// The same entries read afresh and kept nowhere, for a walk that reads each
// directory once. Throws the code of a directory that cannot be read.
Listing NamedListing(const std::filesystem::path& directory);
// The same for `directory` open as `fd`, read from where it stands; it stays
// open.
Listing NamedListing(int fd, const std::filesystem::path& directory);

// The host name of the entry of `directory` whose DOS name is `dosName` (in
// the form LookupName gives); nothing when there is none. Under dosbox's
// rule it is the entry DOSBox reaches under that name.
std::optional<std::string> FindHostName(const std::filesystem::path& directory,
                                        const std::string& dosName);

// The DOS name of host entry `hostName` of `directory`; for an entry that is
// not there, the name it would show under.
std::string DosNameIn(const std::filesystem::path& directory, const std::string& hostName);

// The form in which a DOS name part is looked up under the naming rule in
// force: stable, the valid 8.3 name in DOS capitals; dosbox, the name as
// DOSBox takes it (a-z in capitals, a trailing dot dropped), whatever its
// characters, so that every name DOSBox shows reaches its entry. Nothing for
// a name the rule cannot hold.
std::optional<std::string> LookupName(std::string_view part);

// Forgets every kept listing.
void ForgetListings();

}  // namespace vtl::dos::detail
