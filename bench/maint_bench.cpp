// The item scan on a full-size data file (32767 records, 3.7 MB) beside
// glibc's memmem counting the same 15-byte key over the same bytes.
//
//   maint_bench                      run the benchmarks
//   maint_bench --write-data DIR     write the data file the process
//                                    comparisons of maint_process.sh use
//   maint_bench --write-menu DIR     write one menu of 100 items with its
//                                    pointer file, for names_process.sh
//   maint_bench --sort-in-place      the floor of a sort, for maint_process.sh:
//                                    the menu "Sort Me" of MAINMENU.DAT in the
//                                    current directory found by the item scan,
//                                    sorted, and only the records that move
//                                    written back where they lie, then flushed
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "common/dos/testing.h"
#include "common/item_scan.h"
#include "common/menu/sort_keys.h"
#include "common/menu_record.h"
#include "common/pointer_file.h"

namespace {

namespace fs = std::filesystem;
using vtl::MenuRecord;
namespace mr = vtl::menu_record;

constexpr int kRecords = 32767;
// A menu of 100 items whose 15-character name fills the field, spread over
// the whole file so the scan has to read all of it.
constexpr const char* kKey = "Benchmark Items";
constexpr const char* kSortMenu = "Sort Me";

std::string BenchData(int records = kRecords) {
    std::string data;
    data.reserve(static_cast<std::size_t>(records) * mr::kLength);
    for (int n = 1; n <= records; ++n) {
        MenuRecord r;
        std::string menu = "Menu " + std::to_string(n % 18);
        if (n % 327 == 0 && n / 327 <= 100) menu = kKey;
        if (n % 311 == 7 && n / 311 < 100) menu = kSortMenu;
        r.Set(mr::kMenu, menu);
        r.Set(mr::kItem, "Item " + std::to_string((n * 7919) % 10007));
        r.Set(mr::kFile, "PROG.EXE");
        r.Set(mr::kPath, "C:\\APPS\\BENCHMARK ITEMS");
        r.Set(mr::kLevel, n % 97 == 0 ? "DEL" : std::to_string(n % 101));
        r.Set(mr::kCommand, "/menu benchmark items");
        data += r.Bytes();
    }
    return data;
}

// The records of the key's menu in a file of that many records.
int KeyRecords(int records) {
    return std::min(records / 327, 100);
}

void WriteData(const fs::path& dir, int records = kRecords) {
    fs::create_directories(dir);
    std::ofstream(dir / "MAINMENU.DAT", std::ios::binary | std::ios::trunc) << BenchData(records);
}

// Drive C: is a scratch directory; each size of data file has a folder of
// its own, which becomes the current directory when its benchmark starts.
class DataDirectory {
  public:
    DataDirectory() {
        std::string tmpl = (fs::temp_directory_path() / "vtlbench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
        setenv("VTL_DRIVE_C", dir_.c_str(), 1);
    }
    ~DataDirectory() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The data of a file of `records` records, made the current data file.
    const std::string& Use(int records) {
        fs::path here = dir_ / std::to_string(records);
        if (data_.count(records) == 0) {
            WriteData(here, records);
            data_[records] = BenchData(records);
        }
        fs::current_path(here);
        vtl::dos::testing::Reset();
        return data_[records];
    }

  private:
    fs::path dir_;
    std::map<int, std::string> data_;
};

DataDirectory& Directory() {
    static DataDirectory d;
    return d;
}

void BM_ItemScan(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string& data = Directory().Use(records);
    for (auto _ : state) {
        vtl::MenuRecordScan scan = vtl::FindMenuRecords(kKey);
        if (static_cast<int>(scan.records.size()) != KeyRecords(records))
            state.SkipWithError("wrong record count");
        benchmark::DoNotOptimize(scan);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ItemScan)->Arg(kRecords)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MemmemCount(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string& data = Directory().Use(records);
    const std::size_t keyLength = std::strlen(kKey);
    for (auto _ : state) {
        int hits = 0;
        const char* at = data.data();
        const char* end = data.data() + data.size();
        while (const void* hit = memmem(at, static_cast<std::size_t>(end - at), kKey, keyLength)) {
            ++hits;
            at = static_cast<const char*>(hit) + 1;
        }
        if (hits != KeyRecords(records)) state.SkipWithError("wrong hit count");
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_MemmemCount)->Arg(kRecords)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// One menu "Bench" of 100 items and its pointer file.
void WriteMenu(const fs::path& dir) {
    fs::create_directories(dir);
    std::string data;
    for (int n = 1; n <= 100; ++n) {
        MenuRecord r;
        r.Set(mr::kMenu, "Bench");
        r.Set(mr::kItem, "Item " + std::to_string(n));
        r.Set(mr::kFile, "PROG.EXE");
        r.Set(mr::kPath, "C:\\PROG");
        r.Set(mr::kLevel, "50");
        data += r.Bytes();
    }
    std::ofstream(dir / "MAINMENU.DAT", std::ios::binary | std::ios::trunc) << data;
    vtl::MenuNameEntry entry;
    entry.Set(vtl::menu_name_entry::kMenu, "Bench");
    entry.Set(vtl::menu_name_entry::kLevel, "50");
    std::ofstream(dir / "MENUNME.FIL", std::ios::binary | std::ios::trunc)
        << vtl::MenuNameEntry::Header().Bytes() << entry.Bytes();
}

// What a sort could not do with less: the scan's reading, the menu's
// records read, and only the records that move written where they lie, with
// one flush of the file's data. The suite's sort writes the whole file anew
// instead, so that no run can leave a half-sorted file behind.
int SortInPlace() {
    const vtl::MenuRecordScan scan = vtl::FindMenuRecords(kSortMenu);
    int fd = open("MAINMENU.DAT", O_RDWR | O_CLOEXEC);
    if (fd < 0) return 1;
    std::vector<std::string> records(scan.records.size(), std::string(mr::kLength, '\0'));
    std::vector<char*> places;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const off_t at = static_cast<off_t>(scan.records[i] - 1) * mr::kLength;
        if (pread(fd, records[i].data(), mr::kLength, at) != mr::kLength) return 1;
        places.push_back(records[i].data());
    }
    const std::vector<std::string> before = records;
    vtl::SortMenuRecords(places);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i] == before[i]) continue;
        const off_t at = static_cast<off_t>(scan.records[i] - 1) * mr::kLength;
        if (pwrite(fd, records[i].data(), mr::kLength, at) != mr::kLength) return 1;
    }
    const int flushed = fdatasync(fd);
    close(fd);
    return flushed == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--sort-in-place") return SortInPlace();
    if (argc == 3 && std::string(argv[1]) == "--write-menu") {
        WriteMenu(argv[2]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--write-data") {
        WriteData(argv[2]);
        std::cout << "menus to sort: \"" << kSortMenu << "\"\n";
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
