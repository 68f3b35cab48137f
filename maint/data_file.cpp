#include "maint/data_file.h"

#include <utility>

#include "common/dos/files.h"

namespace vtl::maint {

DataBytes ReadDataFile(MaintState& state) {
    if (state.writtenData) {
        DataBytes data = std::move(*state.writtenData);
        state.writtenData.reset();
        return data;
    }
    return DataBytes(dos::MappedFile(kMenuDataFile));
}

void WriteDataFile(MaintState& state, DataBytes data, bool takeBackup) {
    state.writtenData.reset();
    dos::ReplaceFile(kMenuDataFile, data.Pieces(), takeBackup ? kMenuDataBackup : "");
    state.writtenData = std::move(data);
}

void WriteDataFile(MaintState& state, std::span<const std::string_view> pieces) {
    state.writtenData.reset();
    dos::ReplaceFile(kMenuDataFile, pieces, "");
}

}  // namespace vtl::maint
