// Menus for the record editor's program tests: records with every field
// given, the data file and pointer file of one menu, and reading records and
// screen rows back.
#pragma once

#include <string>
#include <vector>

#include "tests/editor/editor_fixture.h"

namespace vtl::test::editor {

struct Fields {
    std::string menu = "Games";
    std::string item = "Item";
    std::string file = "PROG.EXE";
    std::string path = "C:\\PROG";
    std::string level = "50";
    std::string cp = "  ";
    std::string command = "";
};

inline std::string Rec(const Fields& f) {
    return MenuRecordBytes({f.menu, f.item, f.file, f.path, f.level, f.cp, f.command});
}

// Items "Item 1".."Item n" of one menu.
inline std::string MenuRecords(const std::string& menu, int count) {
    std::string data;
    for (int i = 1; i <= count; ++i)
        data += Rec({.menu = menu, .item = "Item " + std::to_string(i)});
    return data;
}

// A data file and its pointer file; the program's directory C:\PROG holds
// PROG.EXE so that the records' files are there.
inline void WriteData(const Scratch& scratch, const std::string& data,
                      const std::vector<std::string>& menus) {
    scratch.Write("MAINMENU.DAT", data);
    scratch.Write("MENUNME.FIL", PointerFile(menus));
    scratch.Write("PROG/PROG.EXE", "");
}

inline std::string RecordOf(const std::string& data, int n) {
    return data.substr(static_cast<std::size_t>(n - 1) * menu_record::kLength,
                       menu_record::kLength);
}

inline std::string FieldOf(const std::string& data, int n, menu_record::Field f) {
    return RecordOf(data, n).substr(f.offset, f.width);
}

inline std::string Row(const RunResult& r, int row, int page = 0) {
    return ScreenText(r.video, page, row, 1, 80);
}

// The tones of one run without the mode label's.
inline std::vector<std::string> TonesBut300(const RunResult& r) {
    std::vector<std::string> out;
    for (const std::string& t : Lines(r.tones))
        if (t != "300 1") out.push_back(t);
    return out;
}

}  // namespace vtl::test::editor
