#include "maint/data_file.h"

#include <utility>

#include "common/dos/files.h"

namespace vtl::maint {

std::string ReadDataFile(MaintState& state) {
    if (state.writtenData) {
        std::string data = std::move(*state.writtenData);
        state.writtenData.reset();
        return data;
    }
    dos::ByteFile file(kMenuDataFile);
    std::string data(static_cast<std::size_t>(file.Length()), '\0');
    data.resize(file.Read(0, data.data(), data.size()));
    return data;
}

void WriteDataFile(MaintState& state, std::string data, bool takeBackup) {
    state.writtenData.reset();
    dos::ReplaceFile(kMenuDataFile, data, takeBackup ? kMenuDataBackup : "");
    state.writtenData = std::move(data);
}

}  // namespace vtl::maint
