// The item scan on a full-size data file (32767 records, 3.7 MB) beside
// glibc's memmem counting the same 15-byte key over the same bytes.
//
//   maint_bench                      run the benchmarks
//   maint_bench --write-data DIR     write the data file the process
//                                    comparisons of maint_process.sh use
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "common/item_scan.h"
#include "common/menu_record.h"

namespace {

namespace fs = std::filesystem;
using vtl::MenuRecord;
namespace mr = vtl::menu_record;

constexpr int kRecords = 32767;
// A menu of 100 items whose 15-character name fills the field, spread over
// the whole file so the scan has to read all of it.
constexpr const char* kKey = "Benchmark Items";
constexpr const char* kSortMenu = "Sort Me";

std::string BenchData() {
    std::string data;
    data.reserve(static_cast<std::size_t>(kRecords) * mr::kLength);
    for (int n = 1; n <= kRecords; ++n) {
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

void WriteData(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "MAINMENU.DAT", std::ios::binary | std::ios::trunc) << BenchData();
}

// Drive C: is a scratch directory holding the data file.
class DataDirectory {
  public:
    DataDirectory() {
        std::string tmpl = (fs::temp_directory_path() / "vtlbench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
        WriteData(dir_);
        setenv("VTL_DRIVE_C", dir_.c_str(), 1);
        fs::current_path(dir_);
        data_ = BenchData();
    }
    ~DataDirectory() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::string& Data() const { return data_; }

  private:
    fs::path dir_;
    std::string data_;
};

DataDirectory& Directory() {
    static DataDirectory d;
    return d;
}

void BM_ItemScan(benchmark::State& state) {
    Directory();
    for (auto _ : state) {
        vtl::MenuRecordScan scan = vtl::FindMenuRecords(kKey);
        if (scan.records.size() != 100) state.SkipWithError("wrong record count");
        benchmark::DoNotOptimize(scan);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Directory().Data().size()));
}
BENCHMARK(BM_ItemScan)->Unit(benchmark::kMicrosecond);

void BM_MemmemCount(benchmark::State& state) {
    const std::string& data = Directory().Data();
    const std::size_t keyLength = std::strlen(kKey);
    for (auto _ : state) {
        int hits = 0;
        const char* at = data.data();
        const char* end = data.data() + data.size();
        while (const void* hit = memmem(at, static_cast<std::size_t>(end - at), kKey, keyLength)) {
            ++hits;
            at = static_cast<const char*>(hit) + 1;
        }
        if (hits != 100) state.SkipWithError("wrong hit count");
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_MemmemCount)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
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
