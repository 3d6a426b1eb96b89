#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace nirb::core {

// Reads whole files one after another into the same room. The check of a mod reads a thousand small units,
// and a stream, a fresh buffer and several looks at the status of each file took longer than checking it:
// here each file is opened, looked at and read once.
class FileReader {
public:
    // Reads the file at path, following links. Only a regular file is read: anything else gives an error
    // with the reason, as readWholeFile gives it (a folder or a missing file: the system's reason). The file
    // is opened before it is looked at, without waiting (a named pipe is turned away, not waited on) and
    // without becoming a terminal's: meant for files a listing found to be regular files.
    std::error_code read(const std::string& path);
    // What the last read read (on a failed read, what it read before the failure).
    std::string_view bytes() const { return std::string_view(m_buffer).substr(0, m_size); }

private:
    std::string m_buffer;
    std::size_t m_size = 0;
};

} // namespace nirb::core
