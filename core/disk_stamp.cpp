#include "core/disk_stamp.h"

#include "core/whole_file.h"

#include <filesystem>
#include <functional>

namespace nirb::core {

FileIdentity identityOf(std::string_view bytes) {
    return {bytes.size(), std::hash<std::string_view>{}(bytes)};
}

DiskCheck checkOnDisk(const std::string& path, const FileIdentity& read, std::uintmax_t maxBytes) {
    DiskCheck check;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        check.state = DiskState::Missing;
        check.error = std::make_error_code(std::errc::no_such_file_or_directory);
        return check;
    }
    if (error) {
        check.state = DiskState::Unreadable;
        check.error = error;
        return check;
    }
    FileBytes file = readWholeFile(path, maxBytes);
    if (file.error == FileRefusal::TooLarge) {
        // No file this large was ever read: it cannot hold what was.
        check.state = DiskState::Changed;
        check.error = file.error;
        return check;
    }
    if (file.error) {
        check.state =
            file.error == std::errc::no_such_file_or_directory ? DiskState::Missing : DiskState::Unreadable;
        check.error = file.error;
        return check;
    }
    check.now = identityOf(file.bytes);
    check.state = check.now == read ? DiskState::Unchanged : DiskState::Changed;
    check.bytes = std::move(file.bytes);
    return check;
}

const char* nameOf(DiskState state) {
    switch (state) {
    case DiskState::Unchanged:
        return "unchanged";
    case DiskState::Changed:
        return "changed";
    case DiskState::Missing:
        return "missing";
    case DiskState::Unreadable:
        return "unreadable";
    }
    return "";
}

} // namespace nirb::core
