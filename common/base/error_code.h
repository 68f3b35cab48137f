// Error codes of the suite's error traps. The layer that stands in for DOS
// throws them; each program's main is its error trap, and a local trap is a
// try/catch around one action. Every code any program uses stands here.
#pragma once

#include <exception>
#include <string>

namespace vtl {

namespace err {
inline constexpr int kIllegalCall = 5;  // argument out of range; anything without its own code
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kDeviceIO = 57;
inline constexpr int kFileExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;  // a drive that does not exist
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathAccess = 75;
inline constexpr int kPathNotFound = 76;
// The open file is no longer the one under its name: another program
// replaced it (a sync tool, cp and mv) or took it away.
inline constexpr int kFileReplaced = 77;
}  // namespace err

class ErrorCode : public std::exception {
  public:
    explicit ErrorCode(int code) : code_(code), what_("error " + std::to_string(code)) {}
    int code() const noexcept { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    int code_;
    std::string what_;
};

[[noreturn]] inline void Throw(int code) {
    throw ErrorCode(code);
}

}  // namespace vtl
