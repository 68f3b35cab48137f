/*
 * Writes small dosbox.conf files into a temporary folder, has them read, and checks the drives
 * that come out. A reading shows itself in three ways: the mounts found, the letters left out with
 * a warning, and a refusal text that is empty when the file is accepted. HOME is set to a fixed
 * path for each test, so the expected roots can be written out in full. None of the mounted
 * folders is created, so the tests hold the reader to the text of the lines and not to what is on
 * the disk.
 */
#include "common/dos/dosbox_conf.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vtl::dos {
namespace {

namespace fs = std::filesystem;

class DosboxConfTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vtlconf-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so the pattern must be a writable
        // string and is the folder's name only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const char* home = std::getenv("HOME");
        oldHome_ = home ? home : "";
        setenv("HOME", "/home/someone", 1);
    }
    void TearDown() override {
        setenv("HOME", oldHome_.c_str(), 1);
        fs::remove_all(dir_);
    }

    fs::path Conf(const std::string& text) {
        fs::path p = dir_ / "dosbox.conf";
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before its path is returned. Truncating lets the cases of one test reuse the same path.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        return p;
    }

    // "C=/root|-t cdrom" for each mount.
    static std::vector<std::string> Shown(const DosboxDrives& drives) {
        std::vector<std::string> out;
        for (const DosboxMount& m : drives.mounts) {
            std::string s = std::string(1, m.letter) + "=" + m.root.string() + "|";
            for (std::size_t i = 0; i < m.options.size(); ++i) s += (i ? " " : "") + m.options[i];
            out.push_back(s + "@" + std::to_string(m.line));
        }
        return out;
    }

    fs::path dir_;
    std::string oldHome_;
};

TEST_F(DosboxConfTest, TheMountLinesOfAutoexecGiveTheDrives) {
    struct Case {
        std::string name, autoexec;
        std::vector<std::string> mounts;
    } cases[] = {
        {"three mounts, options kept",
         "mount c ~/dos\n"
         "MOUNT D: \"/media/my cd\" -t cdrom -label GAME\n"
         "@mount e /srv/floppy/ -t floppy\n",
         {"C=/home/someone/dos|@2", "D=/media/my cd|-t cdrom -label GAME@3",
          "E=/srv/floppy/|-t floppy@4"}},
        {"options before the drive", "mount -t cdrom -ioctl d /cd\n", {"D=/cd|-t cdrom -ioctl@2"}},
        {"the first mount of a letter holds, -u takes it away",
         "mount c /one\nmount c /two\nmount d /three\nmount -u d\n",
         {"C=/one|@2"}},
        {"comments, other commands, blank lines and tabs",
         "# mount x /no\n%mount y /no\n\n\tmount c /dos  \r\nc:\ncd games\nkeen.exe\nmount\n",
         {"C=/dos|@5"}},
        {"home folder alone", "mount c ~\n", {"C=/home/someone|@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosboxDrives drives = ReadDosboxDrives(Conf("[autoexec]\n" + c.autoexec));
        EXPECT_EQ(drives.refusal, "");
        EXPECT_EQ(Shown(drives), c.mounts);
        EXPECT_TRUE(drives.leftOut.empty());
    }
}

TEST_F(DosboxConfTest, OnlyTheAutoexecSectionMounts) {
    DosboxDrives drives =
        ReadDosboxDrives(Conf("[sdl]\nmount x /no\n"
                              "[AutoExec]\nmount c /yes\n"
                              "[unknown]\nmount d /still\n"
                              "[dos]\nmount e /no\n"));
    EXPECT_EQ(drives.refusal, "");
    EXPECT_EQ(Shown(drives), (std::vector<std::string>{"C=/yes|@4", "D=/still|@6"}));
}

TEST_F(DosboxConfTest, ADiskImageIsAWarningAndLeavesItsLetterOut) {
    DosboxDrives drives = ReadDosboxDrives(
        Conf("[autoexec]\nimgmount d /img/cd.iso -t iso\nmount d /later\nmount c /dos\n"));
    EXPECT_EQ(drives.refusal, "");
    EXPECT_EQ(Shown(drives), (std::vector<std::string>{"C=/dos|@4"}));
    ASSERT_EQ(drives.leftOut.size(), 1u);
    EXPECT_EQ(drives.leftOut[0].letter, 'D');
    EXPECT_EQ(drives.leftOut[0].warning,
              (dir_ / "dosbox.conf").string() +
                  ":2: imgmount d /img/cd.iso -t iso: a disk image, which the "
                  "suite cannot reach; D: is left out of the drive map");
}

TEST_F(DosboxConfTest, WhatCannotGiveADriveIsRefusedNamingTheLine) {
    struct Case {
        std::string line, why;
    } cases[] = {
        {"mount c dos", "the folder is relative"},
        {"mount c ./dos", "the folder is relative"},
        {"mount c ~nosuchuser123/dos", "the folder is relative"},
        {"mount c", "a mount line gives a drive letter and one folder"},
        {"mount c /my dos", "a mount line gives a drive letter and one folder"},
        {"mount cd /dos", "cd is no drive letter"},
        {"mount 1 /dos", "1 is no drive letter"},
        {"mount z /dos", "Z: is DOSBox's own drive"},
        {"mount c /dos -t", "-t needs a value"},
        {"mount c /dos -t hdd", "-t takes dir, floppy or cdrom"},
        {"mount c /dos -x", "MOUNT has no option -x"},
        {"mount c \"/dos", "a double quote is left open"},
        {"mount c /dos > nul", "%, <, > and |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        DosboxDrives drives = ReadDosboxDrives(Conf("[autoexec]\nmount d /fine\n" + c.line + "\n"));
        std::string start = (dir_ / "dosbox.conf").string() + ":3: " + c.line + ": ";
        // substr accepts a refusal shorter than the expected start, so an empty one fails the
        // comparison instead of throwing.
        EXPECT_EQ(drives.refusal.substr(0, start.size()), start);
        EXPECT_NE(drives.refusal.find(c.why), std::string::npos) << drives.refusal;
    }
}

TEST_F(DosboxConfTest, AFileThatCannotBeReadIsRefused) {
    // The second path is a folder. On Linux a folder can be opened for reading and fails only when
    // it is read, so a check of the opening alone would not catch it.
    for (fs::path conf : {dir_ / "missing.conf", dir_}) {
        DosboxDrives drives = ReadDosboxDrives(conf);
        // rfind from position 0 can match only at the very start, which makes this a test of the
        // prefix. The reason in the parentheses is left unchecked.
        EXPECT_EQ(drives.refusal.rfind(conf.string() + ": cannot be read (", 0), 0u)
            << drives.refusal;
        EXPECT_TRUE(drives.mounts.empty());
    }
}

}  // namespace
}  // namespace vtl::dos
