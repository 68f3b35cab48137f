// In-process console tests: a fresh headless console over a video memory in
// a scratch directory for every test.
#pragma once

#include "tests/support/headless_console.h"

namespace vtl::con {

class ConsoleTest : public test::HeadlessConsoleTest {
  protected:
    void SetUp() override { Restart(""); }
};

}  // namespace vtl::con
