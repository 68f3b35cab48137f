// 8.3 names: which names DOS accepts, host names in their DOS form, and the
// NAME~n.EXT aliases of host names that have none.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vtl::dos::detail {

// The name upper-cased when it is a valid 8.3 name of CP437 bytes: 1-8
// characters, optionally a dot and 1-3 more, each A-Z, 0-9, one of
// ! # $ % & ' ( ) - @ ^ _ ` { } ~ or a code of 128-255.
std::optional<std::string> ValidShortName(std::string_view cp437Name);

// A host (UTF-8) name as CP437 bytes, or nothing when it is no valid UTF-8
// or holds characters outside the code page.
std::optional<std::string> HostToCp437(std::string_view hostName);
// The host name the suite creates for a DOS name: CP437 codes above 127
// become their UTF-8 characters.
std::string Cp437ToHost(std::string_view dosName);

struct NamedEntry {
    std::string host;
    std::string dos;
};

// The entries of a host directory with their DOS names, ordered by DOS name
// byte by byte. Names starting with "." are left out (hidden). Host names
// that are valid 8.3 names keep them, the first in host byte order winning a
// clash; the others get aliases in host byte order, each the lowest free
// number. Throws the code of a directory that cannot be read.
std::vector<NamedEntry> ListDosNames(const std::filesystem::path& directory);

// The alias a host name gets when `taken` (sorted) holds the DOS names in
// use.
std::string MakeAlias(std::string_view hostName, const std::vector<std::string>& taken);

}  // namespace vtl::dos::detail
