#include "core/catalog_preload.h"

#include "core/whole_file.h"

#include <exception>

namespace nirb::core {

namespace {

std::optional<FileStamp> stampOf(const std::string& path) {
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    stamp.writeTime = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return stamp;
}

} // namespace

CatalogPreload::CatalogPreload(std::string path, std::uintmax_t maxBytes)
    : m_path(std::move(path)),
      m_read(std::async(std::launch::async, &CatalogPreload::read, m_path, maxBytes)) {}

std::optional<StampedCatalog> CatalogPreload::read(const std::string& path,
                                                   std::uintmax_t maxBytes) noexcept {
    try {
        // Stamped before the read: a file written while it is read then differs from its stamp afterwards.
        const std::optional<FileStamp> stamp = stampOf(path);
        if (!stamp)
            return std::nullopt;
        const FileBytes file = readWholeFile(path, maxBytes);
        if (!file.opened || file.error)
            return std::nullopt;
        StampedCatalog result;
        parseCatalogBytes(file.bytes, result.catalog);
        result.stamp = *stamp;
        return result;
    } catch (const std::exception&) {
        // Out of memory, most likely; the ordinary read meets the same fault and says so.
        return std::nullopt;
    }
}

std::optional<Catalog> CatalogPreload::take(const std::string& path) {
    if (path != m_path || !m_read.valid())
        return std::nullopt;
    std::optional<StampedCatalog> read = m_read.get();
    if (!read || stampOf(path) != read->stamp)
        return std::nullopt;
    return std::move(read->catalog);
}

} // namespace nirb::core
