#include "editor/start_directory.h"

#include "common/dos/drives.h"

namespace vtl::editor {

void GetStartDirectory(EditorState& s) {
    s.location = "GCP";
    std::string path = dos::CurrentPath();
    // The form DOS's listing gave: cut at the first blank, at most 80 characters.
    if (auto blank = path.find(' '); blank != std::string::npos) path.resize(blank);
    if (path.size() > 80) path.resize(80);
    s.startDirectory = path;
}

}  // namespace vtl::editor
