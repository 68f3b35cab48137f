// The text form of the records in-process: every byte in every field comes
// back from its line.
#include "common/menu/menu_text.h"

#include <gtest/gtest.h>

#include <string>

#include "common/menu_record.h"

namespace vtl {
namespace {

TEST(MenuTextTest, EveryByteInEveryFieldComesBackFromItsLine) {
    for (const TextField& field : kTextFields) {
        for (int code = 0; code < 256; ++code) {
            const char b = static_cast<char>(code);
            // The byte is tried alone, in front and at the end because those places are special in
            // the text form: a # or a quote matters in front, a blank or tab can be stripped
            // behind.
            for (const std::string& value :
                 {std::string(1, b), std::string(1, b) + "y", "x" + std::string(1, b)}) {
                MenuRecord record;
                record.Set(field.place, value);
                const std::string line = RecordLine(record.Bytes());
                const MenuText text = ReadMenuText(line);
                // Both asserts must hold before records[0] is read. The message reads problems[0]
                // on failure alone, when there is one to read.
                ASSERT_TRUE(text.problems.empty())
                    << field.name << " " << code << ": " << text.problems[0].text;
                ASSERT_EQ(text.records.size(), 1u) << field.name << " " << code;
                EXPECT_EQ(text.records[0], record.Bytes())
                    << field.name << " " << code << ": " << line;
            }
        }
    }
}

}  // namespace
}  // namespace vtl
