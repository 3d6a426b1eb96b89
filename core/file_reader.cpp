#include "core/file_reader.h"

#include "core/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nirb::core {

namespace {

std::error_code systemError() {
    return std::error_code(errno, std::generic_category());
}

// Why a file of this mode is not read; nothing for a regular file.
std::error_code refusalOf(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return std::make_error_code(std::errc::is_a_directory);
    if (S_ISFIFO(mode))
        return make_error_code(FileRefusal::NamedPipe);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return make_error_code(FileRefusal::Device);
    return make_error_code(FileRefusal::Socket);
}

// Closes the file on every way out.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : m_descriptor(descriptor) {}
    ~OpenFile() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

} // namespace

std::error_code FileReader::read(const std::string& path) {
    m_size = 0;
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.descriptor() < 0)
        return systemError();
    struct stat status {};
    if (::fstat(file.descriptor(), &status) != 0)
        return systemError();
    if (const std::error_code refusal = refusalOf(status.st_mode))
        return refusal;
    // The size the system reports is only a hint: the file may grow while it is read. One byte more than
    // it lets the read that finds the end come without growing the room first.
    const auto hint = static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0) + 1;
    if (m_buffer.size() < hint)
        m_buffer.resize(std::max<std::size_t>(hint, 4096));
    for (;;) {
        if (m_size == m_buffer.size())
            m_buffer.resize(2 * m_buffer.size());
        const ssize_t got = ::read(file.descriptor(), m_buffer.data() + m_size, m_buffer.size() - m_size);
        if (got == 0)
            return {};
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return systemError();
        }
        m_size += static_cast<std::size_t>(got);
    }
}

} // namespace nirb::core
