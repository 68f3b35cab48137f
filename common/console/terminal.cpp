// placeholder until the terminal backend lands
#include "common/console/backend.h"
namespace vtl::con {
std::unique_ptr<Backend> MakeTerminalBackend() { return nullptr; }
}  // namespace vtl::con
