// DIR.LST and FIL.LST: VTLTREE's work lists of one directory, made in the
// data folder while it browses; they mean nothing once it has ended.
#pragma once

namespace vtl {

inline constexpr const char* kDirectoryList = "DIR.LST";
inline constexpr const char* kFileList = "FIL.LST";

}  // namespace vtl
