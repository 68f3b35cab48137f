#include "editor/record_editor/locations.h"

#include <string>

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "common/dos/command.h"
#include "common/dos/files.h"
#include "common/invocation.h"
#include "common/location_record.h"
#include "editor/record_editor/record_access.h"

namespace vtl::editor {

namespace {

// The item name a found file gets: its name up to the dot, at most 8 characters.
std::string ItemFromFileName(std::string_view file) {
    std::string_view head = file.substr(0, 8);
    auto dot = head.find('.');
    return std::string(dot == std::string_view::npos ? head : head.substr(0, dot));
}

// The record the next choice goes to: one past the end when records are
// added, else the current record; 0 when the view holds no current record,
// so that a choice never lands on a record of another menu.
std::int64_t TargetRecord(const EditorState& s, const dos::RecordFile& data) {
    if (s.mode.adding) return data.Records() + 1;
    if (s.cursor.position < 1 || s.cursor.position > s.selection.recordCount) return 0;
    if (s.selection.menu == kWholeFileName) return s.cursor.position;
    if (s.cursor.position >= static_cast<std::int64_t>(s.selection.itemIndex.size())) return 0;
    return s.selection.itemIndex[s.cursor.position];
}

}  // namespace

void ReadLocations(EditorState& s, const std::string& level) {
    s.location = "GFD1";
    dos::RecordFile& data = DataFile(s);
    const bool adding = s.mode.adding;
    std::int64_t target = TargetRecord(s, data);
    if (target < 1) {
        dos::CloseAll();
        return;
    }
    if (s.mode.afterBuild) s.mode.firstNewRecord = target;

    dos::RecordFile locations;
    try {
        locations.Open(kLocationFile, location_record::kLength);
    } catch (const ErrorCode& e) {
        // FLOC.DAT that cannot be opened: nothing is taken over.
        if (e.code() != err::kFileExists) {
            if (s.mode.afterBuild) s.mode.firstNewRecord = -1;
            dos::CloseAll();
            return;
        }
    }

    std::int64_t entries =
        std::min<std::int64_t>(locations.Records(), location_record::kMaxRecords);
    if (entries == 0) {
        if (s.mode.afterBuild) s.mode.firstNewRecord = -1;
        locations.Close();
        dos::CloseAll();
        // Still under the exchange file's own trap: one that cannot be
        // deleted is left for VTLTREE, as with a failed open.
        ForgetLocations();
        return;
    }

    bool written = false;
    for (std::int64_t n = 1; n <= entries; ++n) {
        const LocationRecord entry = LocationRecord::FromBytes(locations.Read(n));
        if (entry.State() != location_record::kActive) continue;
        const std::string_view file = entry.File();
        MenuRecord& r = s.recordBuffer;
        r.Set(menu_record::kFile, file);
        r.Set(menu_record::kPath, entry.Path());
        r.Set(menu_record::kLevel, level);
        r.Set(menu_record::kCp, "");
        r.Set(menu_record::kCommand, "");
        if (adding) r.Set(menu_record::kItem, ItemFromFileName(file));
        data.Write(target++, r.Bytes());
        written = true;
        // The current record takes one file; the records behind it in the
        // file belong to other items, perhaps of other menus.
        if (!adding) break;
    }
    // Only withdrawn choices: the build found nothing to show either.
    if (!written && s.mode.afterBuild) s.mode.firstNewRecord = -1;
    locations.Close();
    data.Close();
    dos::CloseAll();
}

bool ForgetLocations() {
    try {
        dos::Delete(kLocationFile);
    } catch (const ErrorCode& e) {
        if (e.code() == err::kFileNotFound) return true;
        // One that stays but holds no record: whatever it holds afterwards
        // was written by this run.
        try {
            return dos::ReadWholeFile(kLocationFile).size() < location_record::kLength;
        } catch (const ErrorCode&) {
            return false;
        }
    }
    return true;
}

}  // namespace vtl::editor
