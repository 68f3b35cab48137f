/*
 * Checks how five colours are read from a binary profile and how a bright colour is derived from
 * two of them. A test writes the file into a scratch drive, a child process reads it there, and
 * the colours come back as one line of numbers. The order in that line is key, text, frame,
 * background, border, so Describe and the expected strings have to change together.
 */
#include "common/profile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/common/in_child.h"
#include "tests/support/program_run.h"

namespace vtl {
namespace {

std::string Describe(const ColourScheme& c) {
    return std::to_string(c.key) + " " + std::to_string(c.text) + " " + std::to_string(c.frame) +
           " " + std::to_string(c.background) + " " + std::to_string(c.border);
}

// The child's status is dropped, but an ErrorCode still shows: its text, "error" and a number,
// matches no expected line.
std::string ReadInChild(const test::Scratch& scratch) {
    return test::InChild(scratch, [] { return Describe(ReadProfile()); }).out;
}

// A profile record with the five colours at their places and text elsewhere.
std::string ProfileBytes(int key, int text, int frame, int background, int border,
                         std::size_t length = profile::kRecordLength) {
    std::string bytes(profile::kRecordLength, 'x');
    // A colour is stored in 16 bits, low byte first: 256 becomes 00 01, and -1 becomes FF FF,
    // which has to read back as -1, not 65535.
    auto put = [&](int offset, int value) {
        bytes[static_cast<std::size_t>(offset)] = static_cast<char>(value & 0xFF);
        bytes[static_cast<std::size_t>(offset) + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    put(profile::kKeyColourOffset, key);
    put(profile::kTextColourOffset, text);
    put(profile::kFrameColourOffset, frame);
    put(profile::kBackgroundColourOffset, background);
    put(profile::kBorderColourOffset, border);
    return bytes.substr(0, length);
}

TEST(ProfileTest, MissingProfileGivesDefaultsAndLeavesAnEmptyFile) {
    test::Scratch scratch;
    EXPECT_EQ(ReadInChild(scratch), "4 7 8 0 8");
    ASSERT_TRUE(scratch.Exists(kProfileFile));
    EXPECT_EQ(scratch.Read(kProfileFile), "");
}

TEST(ProfileTest, ReadsTheColours) {
    struct Case {
        std::string bytes;
        std::string colours;
    } cases[] = {
        {"", "4 7 8 0 8"},
        {ProfileBytes(14, 15, 3, 1, 9), "14 15 3 1 9"},
        // The text fields and the unread bytes change nothing.
        {[] {
             std::string b = ProfileBytes(14, 15, 3, 1, 9);
             for (int i = 0; i < 89; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>(i);
             b[99] = b[100] = '\xFF';
             return b;
         }(),
         "14 15 3 1 9"},
        {ProfileBytes(-1, 256, 0, 0, 0), "-1 256 0 0 0"},
        // A short profile: what is missing reads as 0.
        {ProfileBytes(14, 15, 3, 1, 9, 94), "14 15 3 0 0"},
        {"x", "0 0 0 0 0"},
        // A longer file: only record 1 counts.
        {ProfileBytes(1, 2, 3, 4, 5) + ProfileBytes(9, 9, 9, 9, 9), "1 2 3 4 5"},
    };
    // An empty file gives the defaults, while a single byte already counts as a record whose
    // colours all read as 0.
    for (const auto& c : cases) {
        test::Scratch scratch;
        scratch.Write(kProfileFile, c.bytes);
        EXPECT_EQ(ReadInChild(scratch), c.colours) << c.colours;
        EXPECT_EQ(scratch.Read(kProfileFile), c.bytes) << "the profile is never changed";
    }
}

TEST(ProfileTest, ReadOnlyProfileIsRead) {
    test::Scratch scratch;
    scratch.Write(kProfileFile, ProfileBytes(2, 3, 4, 5, 6));
    std::filesystem::permissions(scratch.Path(kProfileFile), std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadInChild(scratch), "2 3 4 5 6");
}

// The cases fit the text colour with its 8 bit flipped, moved by one if that equals the
// background: 7 on 0 gives 15, 15 on 7 gives 7 and so 8, 3 on 11 gives 11 and so 10.
TEST(ProfileTest, BrightColour) {
    struct Case {
        int text, background, bright;
    } cases[] = {{7, 0, 15}, {15, 7, 8}, {9, 1, 2}, {0, 0, 8}, {8, 0, 1}, {15, 0, 7}, {3, 11, 10}};
    for (const auto& c : cases) {
        ColourScheme colours;
        colours.text = c.text;
        colours.background = c.background;
        EXPECT_EQ(BrightColour(colours), c.bright) << c.text << " on " << c.background;
    }
}

}  // namespace
}  // namespace vtl
