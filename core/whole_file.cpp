#include "core/whole_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

namespace nirb::core {

namespace {

// The reason the last system call gave, or a general I/O error when the stream library left errno unset.
std::error_code lastSystemError() {
    const int code = errno;
    return code != 0 ? std::error_code(code, std::generic_category())
                     : std::make_error_code(std::errc::io_error);
}

} // namespace

FileBytes readWholeFile(const std::string& path) {
    FileBytes result;

    // A stream opens a folder without complaint on this platform and only fails on the first read, so a
    // folder is turned away here with the reason the user expects.
    std::error_code statusError;
    const auto status = std::filesystem::status(path, statusError);
    if (std::filesystem::is_directory(status)) {
        result.error = std::make_error_code(std::errc::is_a_directory);
        return result;
    }

    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        result.error = lastSystemError();
        return result;
    }
    result.opened = true;

    // Read the size the system reports in one go, then whatever else there is: the reported size is only a
    // hint, since a file may grow meanwhile and some files report no size at all. A read error sets badbit
    // (the stream library catches its own failure inside read()).
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    errno = 0;
    if (!sizeError && size > 0) {
        result.bytes.resize(static_cast<std::size_t>(size));
        in.read(result.bytes.data(), static_cast<std::streamsize>(size));
        result.bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    std::vector<char> chunk(64 * 1024);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        result.bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        result.error = lastSystemError();
    }
    return result;
}

} // namespace nirb::core
