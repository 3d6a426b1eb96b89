#include "core/whole_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

namespace nirb::core {

std::error_code refusalOfType(std::filesystem::file_type type) {
    namespace fs = std::filesystem;
    switch (type) {
    case fs::file_type::fifo:
        return make_error_code(FileRefusal::NamedPipe);
    case fs::file_type::character:
    case fs::file_type::block:
        return make_error_code(FileRefusal::Device);
    case fs::file_type::socket:
        return make_error_code(FileRefusal::Socket);
    default:
        return {};
    }
}

namespace {

// The reason the last system call gave, or a general I/O error when the stream library left errno unset.
std::error_code lastSystemError() {
    const int code = errno;
    return code != 0 ? std::error_code(code, std::generic_category())
                     : std::make_error_code(std::errc::io_error);
}

class FileRefusalCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "nirb file"; }
    std::string message(int code) const override {
        switch (static_cast<FileRefusal>(code)) {
        case FileRefusal::NamedPipe:
            return "It is a named pipe, not a regular file.";
        case FileRefusal::Device:
            return "It is a device, not a regular file.";
        case FileRefusal::Socket:
            return "It is a socket, not a regular file.";
        case FileRefusal::TooLarge:
            return "It is too large to be read.";
        case FileRefusal::NotText:
            return "It is not a text file: it holds NUL bytes.";
        }
        return "It cannot be read.";
    }
};

// Whether the file at path, links followed, may be read at all: what it is decides before it is opened,
// since merely opening a pipe for reading waits for a writer.
std::error_code refusalFor(const std::string& path, std::uintmax_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code statusError;
    const fs::file_status status = fs::status(path, statusError);
    switch (status.type()) {
    case fs::file_type::regular: {
        std::error_code sizeError;
        const std::uintmax_t size = fs::file_size(path, sizeError);
        return !sizeError && size > maxBytes ? make_error_code(FileRefusal::TooLarge) : std::error_code();
    }
    // A stream opens a folder without complaint on this platform and only fails on the first read, so a
    // folder is turned away here with the reason the user expects.
    case fs::file_type::directory:
        return std::make_error_code(std::errc::is_a_directory);
    default:
        // A pipe, a device or a socket is refused; missing or not to be looked at, opening it gives the
        // system's own reason.
        return refusalOfType(status.type());
    }
}

} // namespace

const std::error_category& fileRefusalCategory() {
    static const FileRefusalCategory category;
    return category;
}

std::error_code make_error_code(FileRefusal refusal) {
    return {static_cast<int>(refusal), fileRefusalCategory()};
}

FileBytes readWholeFile(const std::string& path, std::uintmax_t maxBytes) {
    FileBytes result;
    if ((result.error = refusalFor(path, maxBytes)))
        return result;

    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        result.error = lastSystemError();
        return result;
    }
    result.opened = true;

    // Read the size the system reports in one go, then whatever else there is: the reported size is only a
    // hint, since a file may grow meanwhile (or be replaced by something endless since it was looked at)
    // and some files report no size at all. A read error sets badbit (the stream library catches its own
    // failure inside read()).
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    errno = 0;
    if (!sizeError && size > 0 && size <= maxBytes) {
        result.bytes.resize(static_cast<std::size_t>(size));
        in.read(result.bytes.data(), static_cast<std::streamsize>(size));
        result.bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    std::vector<char> chunk(64 * 1024);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > maxBytes - result.bytes.size()) {
            result.bytes.clear();
            result.bytes.shrink_to_fit();
            result.error = make_error_code(FileRefusal::TooLarge);
            return result;
        }
        result.bytes.append(chunk.data(), got);
    }
    if (in.bad()) {
        result.error = lastSystemError();
    }
    return result;
}

} // namespace nirb::core
