#pragma once

#include <string>
#include <system_error>

namespace nirb::core {

struct FileBytes {
    std::string bytes;     // what was read; on a failed read, what was read before the failure
    std::error_code error; // empty on success
    bool opened = false;   // false when the file could not be opened at all
};

// Reads a whole file. A folder or a missing file gives an error with the system's reason.
FileBytes readWholeFile(const std::string& path);

} // namespace nirb::core
