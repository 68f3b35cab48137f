/*
 * Removes a backup that has no current file, then has the new bytes put in place.
 */
#include "common/menu/menu_file_replace.h"

#include "common/dos/files.h"

namespace vtl {

void ReplaceMenuFile(std::string_view name, std::string_view bytes, std::string_view backup) {
    if (!dos::Exists(name) && dos::Exists(backup)) dos::Delete(backup);
    dos::ReplaceFile(name, bytes, backup);
}

}  // namespace vtl
