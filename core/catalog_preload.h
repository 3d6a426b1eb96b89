#pragma once

#include "core/catalog.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

namespace nirb::core {

// What says that a file is still the one that was read: its size and its time of writing.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type writeTime;
    bool operator==(const FileStamp&) const = default;
};

// A catalog as it was read, with the stamp its file had.
struct StampedCatalog {
    Catalog catalog;
    FileStamp stamp;
};

// A catalog file read and parsed on a thread of its own while the program goes on with its start (the
// fonts of the first window take several milliseconds on the first core). Whoever needs the catalog takes
// it, waiting for the read if it has not ended. Only a catalog read whole from a file unchanged since is
// handed over: a missing file, an error, too little memory or a file changed meanwhile are left to an
// ordinary read, which reports them as it always does.
class CatalogPreload {
public:
    // Starts reading the catalog at path, a file of at most maxBytes. Throws std::system_error when no
    // thread can be started.
    CatalogPreload(std::string path, std::uintmax_t maxBytes);
    // Waits for the read to end (the future of std::async does).
    ~CatalogPreload() = default;
    CatalogPreload(const CatalogPreload&) = delete;
    CatalogPreload& operator=(const CatalogPreload&) = delete;

    // The catalog read from path (its `loaded` still false), handed over once; nothing when path names
    // another file, the read failed, or the file is no longer the one that was read.
    std::optional<Catalog> take(const std::string& path);

private:
    static std::optional<StampedCatalog> read(const std::string& path, std::uintmax_t maxBytes) noexcept;

    std::string m_path;
    std::future<std::optional<StampedCatalog>> m_read;
};

} // namespace nirb::core
