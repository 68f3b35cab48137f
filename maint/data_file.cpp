#include "maint/data_file.h"

#include "common/dos/files.h"

namespace vtl::maint {

std::string ReadDataFile() {
    return dos::ReadWholeFile(kMenuDataFile);
}

void WriteDataFile(std::string_view data, bool takeBackup) {
    if (takeBackup && !dos::Exists(kMenuDataFile)) {
        // With no data file the backup still comes out empty, as it always
        // has: an older backup is never left looking like the last data.
        dos::RecordFile(kMenuDataFile, menu_record::kLength).Close();
    }
    dos::ReplaceFile(kMenuDataFile, data, takeBackup ? kMenuDataBackup : "");
}

}  // namespace vtl::maint
