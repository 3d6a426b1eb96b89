#include "core/whole_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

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

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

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

// Whether the file at path, links followed, may be opened at all: what it is decides before it is opened,
// since merely opening a pipe for reading waits for a writer.
std::error_code refusalFor(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code statusError;
    const fs::file_status status = fs::status(path, statusError);
    // A stream opens a folder without complaint on this platform and only fails on the first read, so a
    // folder is turned away here with the reason the user expects.
    if (status.type() == fs::file_type::directory)
        return std::make_error_code(std::errc::is_a_directory);
    // A pipe, a device or a socket is refused; missing or not to be looked at, opening it gives the system's
    // own reason.
    return refusalOfType(status.type());
}

// The size the system reports for an open file, from its end: asking by the file's name would look the
// name up once more. Nothing when it reports none.
std::optional<std::uintmax_t> reportedSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0)
        return std::nullopt;
    const long end = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0 || end < 0)
        return std::nullopt;
    return static_cast<std::uintmax_t>(end);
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
    if ((result.error = refusalFor(path)))
        return result;

    // The C library's stream without a buffer of its own: the reported size is read in one go straight into
    // the bytes. A C++ file stream reads through a buffer of its own and asked for the size once more; over
    // the thousands of small files of a mod that was a good part of reading them.
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.error = lastSystemError();
        return result;
    }
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    errno = 0;
    const std::uintmax_t size = reportedSize(file.get()).value_or(0);
    if (size > maxBytes) {
        result.error = make_error_code(FileRefusal::TooLarge);
        return result; // refused as if never opened: not one byte of it is taken
    }
    result.opened = true;

    // The reported size is only a hint, since a file may grow meanwhile (or be replaced by something endless
    // since it was looked at) and some files report no size at all: whatever else there is follows.
    if (size > 0) {
        result.bytes.resize(static_cast<std::size_t>(size));
        result.bytes.resize(std::fread(result.bytes.data(), 1, result.bytes.size(), file.get()));
    }
    std::array<char, 16 * 1024> chunk; // not cleared: fread fills what it reports
    while (!std::ferror(file.get())) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (got > maxBytes - result.bytes.size()) {
            result.bytes.clear();
            result.bytes.shrink_to_fit();
            result.error = make_error_code(FileRefusal::TooLarge);
            return result;
        }
        result.bytes.append(chunk.data(), got);
        if (got < chunk.size())
            break;
    }
    if (std::ferror(file.get()))
        result.error = lastSystemError();
    return result;
}

} // namespace nirb::core
