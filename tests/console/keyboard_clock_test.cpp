/*
 * Checks scripted keys, the tone log and the clock through the console's public calls. Restart
 * begins a run with a key script and a starting time in seconds of the day. The clock moves on as
 * it is read, so a loop that polls it makes time pass.
 */
#include <string>

#include "common/console/console.h"
#include "common/console/day_clock.h"
#include "tests/console/console_fixture.h"

namespace vtl::con {
namespace {

using KeyboardClockTest = ConsoleTest;

TEST_F(KeyboardClockTest, PollKeyGivesTheScriptedKeysThenNothing) {
    Restart("q<F1><Enter>");
    EXPECT_EQ(PollKey().PcBytes(), "q");
    // The length is given because the string starts with a 0 byte.
    EXPECT_EQ(PollKey().PcBytes(), std::string("\0\x3B", 2));  // F1: 0 and 59
    EXPECT_EQ(WaitKey().PcBytes(), "\r");
    EXPECT_EQ(PollKey().PcBytes(), "");
    EXPECT_EQ(PollKey().PcBytes(), "");
}

TEST_F(KeyboardClockTest, ANewRunStartsItsScriptFromTheBeginning) {
    Restart("ab");
    EXPECT_EQ(PollKey().PcBytes(), "a");
    Restart("ab", nullptr, /*freshVideo=*/false);
    EXPECT_EQ(PollKey().PcBytes(), "a");
}

TEST_F(KeyboardClockTest, EachToneIsLoggedInOrder) {
    Signal({{1300, 1}, {600, 1}, {1300, 1}});
    Tone(1300, 2);
    Beep();
    EXPECT_EQ(ToneLog(), "1300 1\n600 1\n1300 1\n1300 2\nbeep\n");
}

TEST_F(KeyboardClockTest, ClockStartsAtTheSettingAndMovesOnWhenRead) {
    Restart("", "3600.5");
    double first = Clock();
    double second = Clock();
    EXPECT_DOUBLE_EQ(first, 3600.5);
    EXPECT_NEAR(second - first, kTickSeconds, 1e-9);
}

TEST_F(KeyboardClockTest, APauseAcrossMidnightEndsOnTime) {
    Restart("", "86399");  // 23:59:59
    Pause(2);
    double now = Clock();
    // 86399 + 2 = 86401 wraps to 1; the margin above allows for the ticks that reading adds.
    EXPECT_GE(now, 1.0);  // 00:00:01
    EXPECT_LT(now, 1.2);
}

TEST_F(KeyboardClockTest, APollingPauseAcrossMidnightEndsOnTime) {
    // The programs' own pauses poll the clock until it has moved on enough.
    Restart("", "86399");
    double start = Clock();
    double now = start;
    int reads = 0;
    while (ElapsedSince(start, now = Clock()) <= 2 && reads < 1000) ++reads;
    // The limit on reads turns a wrong midnight step into a failure: with plain subtraction the
    // difference would turn negative and the loop would not end.
    EXPECT_LT(reads, 1000);
    EXPECT_GE(now, 1.0);
    EXPECT_LT(now, 1.1);
}

TEST(DayClock, ElapsedCountsAcrossMidnight) {
    EXPECT_DOUBLE_EQ(ElapsedSince(100, 103.5), 3.5);
    EXPECT_DOUBLE_EQ(ElapsedSince(86399, 1), 2);
    EXPECT_DOUBLE_EQ(WrapDay(86401), 1);
    EXPECT_DOUBLE_EQ(WrapDay(-1), 86399);
}

}  // namespace
}  // namespace vtl::con
