#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace nirb::core {

struct FileBytes {
    std::string bytes;     // what was read; on a failed read, what was read before the failure
    std::error_code error; // empty on success
    bool opened = false;   // false when the file could not be opened at all
};

// Why a file is turned away before a byte of it is read: it is no regular file (reading a pipe waits for
// a writer that may never come, and a device such as /dev/zero never ends), or it is larger than the
// reader was told it may be.
// NotText is no refusal of the reader's own: it is for readers of unit files, which are text, to give a file
// holding NUL bytes (a picture, an archive).
enum class FileRefusal { NamedPipe = 1, Device, Socket, TooLarge, NotText };
const std::error_category& fileRefusalCategory();
std::error_code make_error_code(FileRefusal refusal);
// Why a file of this type is never opened: a pipe, a device or a socket; nothing for any other type.
std::error_code refusalOfType(std::filesystem::file_type type);

// Reads a whole file, following links. Only a regular file of at most maxBytes is read; anything else
// gives an error with the reason (a folder or a missing file: the system's reason).
FileBytes readWholeFile(const std::string& path,
                        std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max());

} // namespace nirb::core

template <> struct std::is_error_code_enum<nirb::core::FileRefusal> : std::true_type {};
