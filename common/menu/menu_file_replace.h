// A menu file put in place whole, the file before it kept as its backup.
#pragma once

#include <string_view>

namespace vtl {

// Replaces `name` by `bytes` in one step (dos::ReplaceFile), the old file
// becoming `backup`. Without an old file there is nothing to keep: an older
// backup would only pose as the file before, so it goes first, and no run,
// however it ends, leaves it beside the new file.
void ReplaceMenuFile(std::string_view name, std::string_view bytes, std::string_view backup);

}  // namespace vtl
