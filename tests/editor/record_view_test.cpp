// The record window's moves as values: from a view to the next one, what is
// listed and read, and where the field the cursor left is redrawn.
#include "editor/record_editor/record_view.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vtl::editor {

void PrintTo(const RecordView& v, std::ostream* out) {
    *out << "{first " << v.first << ", position " << v.position << ", row " << v.row << ", count "
         << v.count << "}";
}

namespace {

enum class Key { kHome, kEnd, kEndAdding, kUp, kDown, kPgUp, kPgDn };

ViewMove Move(Key k, const RecordView& v) {
    switch (k) {
        case Key::kHome:
            return HomeMove(v);
        case Key::kEnd:
            return EndMove(v, false);
        case Key::kEndAdding:
            return EndMove(v, true);
        case Key::kUp:
            return UpMove(v);
        case Key::kDown:
            return DownMove(v);
        case Key::kPgUp:
            return PageUpMove(v);
        case Key::kPgDn:
            return PageDownMove(v);
    }
    return {};
}

constexpr LeftRecord kKept = LeftRecord::kKept;
constexpr LeftRecord kLeft = LeftRecord::kRecordLeft;
constexpr LeftRecord kNew = LeftRecord::kNewRecord;

struct Case {
    const char* name;
    Key key;
    RecordView from;  // position, row, count (first follows)
    bool acts;
    RecordView to;
    bool listed;
    bool reads;
    int previousRow;
    LeftRecord copy;
};

RecordView At(std::int64_t position, int row, std::int64_t count) {
    return ViewAt(position, row, count);
}

TEST(RecordView, EachMoveGivesTheNextView) {
    const Case cases[] = {
        // Home lists records 1..10 whatever the view, the cursor on record 1.
        {"home", Key::kHome, At(37, 4, 50), true, At(1, 1, 50), true, true, 1, kKept},
        {"home, empty view", Key::kHome, At(1, 1, 0), true, At(1, 1, 0), true, true, 1, kKept},
        // End: the last six records (seven in add mode), the cursor on the last.
        {"end", Key::kEnd, At(3, 3, 50), true, {45, 50, 6, 50}, true, true, 6, kKept},
        {"end adding", Key::kEndAdding, At(3, 3, 50), true, {44, 50, 7, 50}, true, true, 7, kKept},
        {"end, few records", Key::kEnd, At(1, 1, 3), true, {1, 3, 3, 3}, true, true, 3, kKept},
        {"end, empty view", Key::kEnd, At(1, 1, 0), false, At(1, 1, 0), false, false, 0, kKept},
        // Up: inside the window, at the top (scrolls), on record 1 (stays).
        {"up", Key::kUp, At(5, 5, 50), true, At(4, 4, 50), false, true, 5, kLeft},
        {"up scrolls", Key::kUp, At(12, 1, 50), true, {11, 11, 1, 50}, true, true, 2, kLeft},
        {"up on record 1", Key::kUp, At(1, 1, 50), true, At(1, 1, 50), false, false, 1, kKept},
        {"up, empty view", Key::kUp, At(1, 1, 0), false, At(1, 1, 0), false, false, 0, kKept},
        // Down: inside the window, at the bottom (scrolls), on the last record.
        {"down", Key::kDown, At(5, 5, 50), true, At(6, 6, 50), false, true, 5, kLeft},
        {"down scrolls", Key::kDown, At(10, 10, 50), true, {2, 11, 10, 50}, true, true, 9, kLeft},
        {"down on the last", Key::kDown, At(50, 6, 50), true, At(50, 6, 50), false, true, 6, kLeft},
        // PgUp: from line 10 to line 1 without scrolling; elsewhere nine back
        // with the new record on line 1; never above record 1; nothing on 1.
        {"pgup on line 10", Key::kPgUp, At(30, 10, 50), true, At(21, 1, 50), false, true, 10,
         kLeft},
        {"pgup", Key::kPgUp, At(30, 4, 50), true, {21, 21, 1, 50}, true, true, 1, kNew},
        {"pgup near the top", Key::kPgUp, At(5, 5, 50), true, {1, 1, 1, 50}, true, true, 1, kNew},
        {"pgup on record 1", Key::kPgUp, At(1, 1, 50), false, At(1, 1, 50), false, false, 0, kKept},
        // PgDn: from line 1 to line 10 (or the last record) without scrolling;
        // elsewhere the current record becomes line 1.
        {"pgdn on line 1", Key::kPgDn, At(11, 1, 50), true, At(20, 10, 50), false, true, 1, kLeft},
        {"pgdn on line 1 near the end", Key::kPgDn, At(45, 1, 50), true, At(50, 6, 50), false, true,
         1, kLeft},
        {"pgdn", Key::kPgDn, At(14, 4, 50), true, {14, 14, 1, 50}, true, true, 1, kNew},
        {"pgdn, empty view", Key::kPgDn, At(1, 1, 0), false, At(1, 1, 0), false, false, 0, kKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewMove m = Move(c.key, c.from);
        EXPECT_EQ(m.acts, c.acts);
        EXPECT_EQ(m.view, c.to);
        if (!c.acts) continue;
        EXPECT_EQ(m.listed, c.listed);
        EXPECT_EQ(m.reads, c.reads);
        EXPECT_EQ(m.previousRow, c.previousRow);
        EXPECT_EQ(m.copy, c.copy);
    }
}

// Two PgDn from the middle of the window go nine records on; two PgUp from
// there come back; the view never leaves 1..count.
TEST(RecordView, MovesStayInsideTheView) {
    RecordView v = At(14, 4, 50);
    v = PageDownMove(v).view;
    v = PageDownMove(v).view;
    EXPECT_EQ(v, At(23, 10, 50));
    v = PageUpMove(v).view;
    v = PageUpMove(v).view;
    EXPECT_EQ(v, (RecordView{5, 5, 1, 50}));
    for (std::int64_t count : {1, 2, 9, 10, 11, 23}) {
        for (std::int64_t p = 1; p <= count; ++p) {
            for (int row = 1; row <= std::min<std::int64_t>(p, kViewLines); ++row) {
                const RecordView from = At(p, row, count);
                for (Key k : {Key::kHome, Key::kEnd, Key::kEndAdding, Key::kUp, Key::kDown,
                              Key::kPgUp, Key::kPgDn}) {
                    const RecordView to = Move(k, from).view;
                    EXPECT_GE(to.position, 1);
                    EXPECT_LE(to.position, count);
                    EXPECT_GE(to.row, 1);
                    EXPECT_LE(to.row, kViewLines);
                    EXPECT_GE(to.first, 1) << "from " << p << "/" << row << " of " << count;
                    EXPECT_EQ(to.first, to.position - to.row + 1);
                }
            }
        }
    }
}

}  // namespace
}  // namespace vtl::editor
