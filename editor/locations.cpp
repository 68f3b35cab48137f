#include "editor/locations.h"

#include <string>

#include "common/base/error_code.h"
#include "common/console/console.h"
#include "common/dos/command.h"
#include "common/dos/files.h"
#include "common/invocation.h"
#include "common/location_record.h"

namespace vtl::editor {

namespace {

// The item name a found file gets: its name up to the dot, at most 8 characters.
std::string ItemFromFileName(std::string_view file) {
    std::string_view head = file.substr(0, 8);
    auto dot = head.find('.');
    return std::string(dot == std::string_view::npos ? head : head.substr(0, dot));
}

}  // namespace

TakenOver ReadLocations(EditorState& s, dos::RecordFile& data, const LocationTarget& target,
                        MenuRecord& record, const std::string& level) {
    s.location = "GFD1";
    TakenOver taken;
    std::int64_t next = target.record;
    if (next < 1) {
        dos::CloseAll();
        return taken;
    }

    dos::RecordFile locations;
    try {
        locations.Open(kLocationFile, location_record::kLength);
    } catch (const ErrorCode& e) {
        // FLOC.DAT that cannot be opened: nothing is taken over.
        if (e.code() != err::kFileExists) {
            dos::CloseAll();
            return taken;
        }
    }

    std::int64_t entries =
        std::min<std::int64_t>(locations.Records(), location_record::kMaxRecords);
    if (entries == 0) {
        locations.Close();
        dos::CloseAll();
        // Still under the exchange file's own trap: one that cannot be
        // deleted is left for VTLTREE, as with a failed open.
        ForgetLocations();
        return taken;
    }

    for (std::int64_t n = 1; n <= entries; ++n) {
        const LocationRecord entry = LocationRecord::FromBytes(locations.Read(n));
        if (entry.State() != location_record::kActive) continue;
        const std::string_view file = entry.File();
        record.Set(menu_record::kFile, file);
        record.Set(menu_record::kPath, entry.Path());
        record.Set(menu_record::kLevel, level);
        record.Set(menu_record::kCp, "");
        record.Set(menu_record::kCommand, "");
        if (target.appending) record.Set(menu_record::kItem, ItemFromFileName(file));
        if (taken.records == 0) taken.first = next;
        data.Write(next++, record.Bytes());
        ++taken.records;
        // The current record takes one file; the records behind it in the
        // file belong to other items, perhaps of other menus.
        if (!target.appending) break;
    }
    locations.Close();
    data.Close();
    dos::CloseAll();
    return taken;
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
