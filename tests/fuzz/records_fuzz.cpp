// The record readers: MAINMENU.DAT, MENUNME.FIL and FLOC.DAT records from
// arbitrary bytes, and random-access reads of a file of arbitrary length at
// arbitrary record lengths and record numbers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "common/base/error_code.h"
#include "common/dos/files.h"
#include "common/location_record.h"
#include "common/menu_record.h"
#include "common/pointer_file.h"
#include "tests/fuzz/fuzz_drive.h"

namespace {

void Use(std::string_view s) {
    volatile std::size_t sink = 0;
    for (char c : s) sink = sink + static_cast<unsigned char>(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string drive = vtl::fuzz::SetUpDrive("records");
    if (size < 4) return 0;
    const int recordLength = 1 + (data[0] | (data[1] << 8)) % 200;
    const std::int64_t recordNumber = static_cast<std::int8_t>(data[2]);
    std::string_view bytes(reinterpret_cast<const char*>(data + 4), size - 4);

    auto record = vtl::MenuRecord::FromBytes(bytes);
    if (record.Bytes().size() != vtl::menu_record::kLength) __builtin_trap();
    for (auto f : {record.Menu(), record.Item(), record.File(), record.Path(), record.Level(),
                   record.Cp(), record.Command()})
        Use(vtl::TrimRight(f));
    auto entry = vtl::MenuNameEntry::FromBytes(bytes);
    if (entry.Bytes().size() != vtl::menu_name_entry::kLength) __builtin_trap();
    Use(entry.Menu());
    Use(entry.Level());
    // Levels are read from their 3-character fields.
    volatile long level = vtl::LevelValue(record.Level()) + vtl::LevelValue(entry.Level());
    (void)level;
    std::string location(bytes.substr(0, vtl::location_record::kLength));
    location.resize(vtl::location_record::kLength, '\0');
    for (auto f :
         {vtl::location_record::kPath, vtl::location_record::kFile, vtl::location_record::kState})
        Use(vtl::TrimRight(std::string_view(location).substr(f.offset, f.width)));

    {
        std::ofstream out(drive + "/FUZZ.DAT", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    try {
        vtl::dos::RecordFile file("FUZZ.DAT", recordLength);
        std::string got = file.Read(recordNumber);
        if (got.size() != static_cast<std::size_t>(recordLength)) __builtin_trap();
        if (file.Records() != static_cast<std::int64_t>(bytes.size()) / recordLength)
            __builtin_trap();
        // Within the file the bytes are the file's; past its end, zeros.
        if (recordNumber >= 1) {
            std::size_t at = static_cast<std::size_t>(recordNumber - 1) * recordLength;
            for (std::size_t i = 0; i < got.size(); ++i) {
                char want = at + i < bytes.size() ? bytes[at + i] : '\0';
                if (got[i] != want) __builtin_trap();
            }
        }
    } catch (const vtl::ErrorCode&) {
        // A record number below 1 is refused with an error code, never a crash.
    }
    return 0;
}
