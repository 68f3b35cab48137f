// The console's screen costs: copying a page (every window opens over a copy),
// painting a whole page on a terminal that shows nothing known, and the bytes
// a one-field change sends beside a full repaint.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <string>

#include "common/console/console.h"
#include "common/console/renderer.h"

namespace {

namespace con = vtl::con;

constexpr int kCells = con::kRows * con::kColumns;
using Page = std::array<std::uint8_t, kCells * 2>;

// Rows and columns count from 1, and each cell takes two bytes, code then attribute. With 80
// columns, row 2, column 3 lands at ((2 - 1) * 80 + 2) * 2 = 164. Nothing checks the range, so
// callers must stay on the page.
void Put(Page& p, int row, int column, std::uint8_t code, std::uint8_t attribute) {
    std::size_t i = static_cast<std::size_t>(((row - 1) * con::kColumns + (column - 1)) * 2);
    p[i] = code;
    p[i + 1] = attribute;
}

// Text is not clipped at the right edge: cells lie in one run, so an overlong string goes on into
// the next row.
void PutText(Page& p, int row, int column, const std::string& text, std::uint8_t attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        Put(p, row, column + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attribute);
    }
}

// A screen like the record editor's: a double frame, labels, fields in
// another colour, a status line.
Page TypicalScreen() {
    // The page starts uninitialised; the loop over all rows and columns gives every cell its value
    // before anything is drawn on top.
    Page p;
    for (int r = 1; r <= con::kRows; ++r) {
        for (int c = 1; c <= con::kColumns; ++c) Put(p, r, c, ' ', 0x17);
    }
    for (int c = 2; c < con::kColumns; ++c) {
        Put(p, 1, c, 205, 0x1B);
        Put(p, 24, c, 205, 0x1B);
    }
    for (int r = 2; r < 24; ++r) {
        Put(p, r, 1, 186, 0x1B);
        Put(p, r, con::kColumns, 186, 0x1B);
    }
    Put(p, 1, 1, 201, 0x1B);
    Put(p, 1, con::kColumns, 187, 0x1B);
    Put(p, 24, 1, 200, 0x1B);
    Put(p, 24, con::kColumns, 188, 0x1B);
    // Ten rows, 3 to 21. The label fills columns 4 to 22 and the value columns 25 to 44;
    // BM_OneFieldChange overwrites the value on row 5.
    for (int r = 3; r <= 21; r += 2) {
        PutText(p, r, 4, "Item name . . . . :", 0x17);
        PutText(p, r, 25, "Accounts Payable    ", 0x1E);
    }
    PutText(p, 25, 1, "F1 Help  F2 Menu  F10 Done  Esc Leave", 0x70);
    return p;
}

void BM_CopyPage(benchmark::State& state) {
    // These changes last for the whole process, so they also hold for benchmarks run after this
    // one.
    setenv("VTL_CONSOLE", "headless", 1);
    unsetenv("VTL_VIDEO");
    con::Open();
    con::SetColours(7, 1);
    con::Clear();
    for (auto _ : state) {
        con::CopyPage(0, 1);
        // Makes the compiler assume memory is read here, so the copy's writes cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    con::Close();
}
BENCHMARK(BM_CopyPage);

void BM_FullRepaint(benchmark::State& state) {
    Page page = TypicalScreen();
    Page shadow{};
    con::CursorLook cursor{5, 25, 1, 6, 7};
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Renderer and shown cursor are new in each pass, so neither carries state over from the
        // last; building them is part of the time measured.
        con::Renderer renderer;
        con::CursorLook shown;
        std::string out = renderer.Render(page.data(), cursor, shadow.data(), shown, true);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // The size of the last pass's output, not a sum over the passes.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullRepaint);

// One 20-cell field rewritten with every cell different, each iteration.
void BM_OneFieldChange(benchmark::State& state) {
    Page page = TypicalScreen();
    Page shadow{};
    con::CursorLook cursor{5, 45, 1, 6, 7};
    con::Renderer renderer;
    con::CursorLook shown;
    // The full paint happens before the timed loop, so its bytes and time stay out of the figures.
    renderer.Render(page.data(), cursor, shadow.data(), shown, true);
    const std::string texts[2] = {"ABCDEFGHIJKLMNOPQRST", "abcdefghijklmnopqrst"};
    std::size_t bytes = 0;
    int n = 0;
    for (auto _ : state) {
        // Odd and even passes take different texts, so the field never repeats what the previous
        // pass wrote. Writing it is timed too.
        PutText(page, 5, 25, texts[n++ & 1], 0x1E);
        std::string out = renderer.Render(page.data(), cursor, shadow.data(), shown, false);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OneFieldChange);

// What every key read costs when nothing changed.
void BM_NothingChanged(benchmark::State& state) {
    Page page = TypicalScreen();
    Page shadow{};
    con::CursorLook cursor{5, 45, 1, 6, 7};
    con::Renderer renderer;
    con::CursorLook shown;
    renderer.Render(page.data(), cursor, shadow.data(), shown, true);
    for (auto _ : state) {
        std::string out = renderer.Render(page.data(), cursor, shadow.data(), shown, false);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_NothingChanged);

}  // namespace

BENCHMARK_MAIN();
