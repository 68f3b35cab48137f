// The environment a program outside the suite gets: the user's, whatever
// the suite set for its own programs.
#include "common/base/suite_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vtl::suite {
namespace {

bool Has(const std::vector<std::string>& environment, const std::string& entry) {
    return std::find(environment.begin(), environment.end(), entry) != environment.end();
}

bool Names(const std::vector<std::string>& environment, const std::string& name) {
    return std::any_of(environment.begin(), environment.end(),
                       [&](const std::string& e) { return e.starts_with(name + "="); });
}

TEST(SuiteSettings, AProgramOutsideGetsTheUsersValuesAndNoneOfTheSuites) {
    for (const char* v : {"VTL_USER_SETTINGS", "VTL_DRIVE_D", "VTL_DRIVE_E", "VTL_RUN"})
        unsetenv(v);
    // A value may hold the record's own marks.
    setenv("VTL_DRIVE_D", "d:=3:x", 1);
    SetDerived("VTL_DRIVE_D", "/work/d");
    SetDerived("VTL_DRIVE_E", "/work/e");
    SetDerived("VTL_DRIVE_D", "/work/d2");  // the user's value is the first one
    setenv("VTL_RUN", "7", 1);
    EXPECT_STREQ(getenv("VTL_DRIVE_D"), "/work/d2");
    EXPECT_STREQ(getenv("VTL_DRIVE_E"), "/work/e");

    std::vector<std::string> outside = OutsideEnvironment();
    EXPECT_TRUE(Has(outside, "VTL_DRIVE_D=d:=3:x"));
    for (const char* name : {"VTL_DRIVE_E", "VTL_RUN", "VTL_USER_SETTINGS"})
        EXPECT_FALSE(Names(outside, name)) << name;
    EXPECT_TRUE(Names(outside, "PATH") || !getenv("PATH"));

    for (const char* v : {"VTL_USER_SETTINGS", "VTL_DRIVE_D", "VTL_DRIVE_E", "VTL_RUN"})
        unsetenv(v);
}

}  // namespace
}  // namespace vtl::suite
