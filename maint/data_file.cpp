/*
 * Hands the menu data from job to job within a run: a write with DataBytes leaves the bytes in
 * state.writtenData for the next read, and state.dataFile carries the file's identity into the
 * next replacement.
 */
#include "maint/data_file.h"

#include <utility>

#include "common/dos/files.h"

namespace vtl::maint {

DataBytes ReadDataFile(MaintState& state) {
    if (state.writtenData) {
        // Moved out, so a second read with no write between goes to the disk.
        DataBytes data = std::move(*state.writtenData);
        state.writtenData.reset();
        return data;
    }
    dos::MappedFile file(kMenuDataFile);
    state.dataFile = file.Identity();
    return DataBytes(std::move(file));
}

void WriteDataFile(MaintState& state, DataBytes data, bool takeBackup) {
    state.writtenData.reset();
    state.dataFile = dos::ReplaceFile(kMenuDataFile, data.Pieces(),
                                      takeBackup ? kMenuDataBackup : "", state.dataFile);
    state.writtenData = std::move(data);
}

void WriteDataFile(MaintState& state, std::span<const std::string_view> pieces) {
    state.writtenData.reset();
    state.dataFile = dos::ReplaceFile(kMenuDataFile, pieces, "", state.dataFile);
}

}  // namespace vtl::maint
