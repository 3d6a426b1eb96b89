#pragma once

#include <QString>

#include <string_view>

namespace nirb::editor {

// Puts bytes in the place of the file at path as a whole: the new file is written beside the old one and
// takes its place only once complete and on the disk, so a failure at any moment leaves the old file as it
// was. The system's reason when it could not, or the empty text.
QString replaceFileWith(const QString& path, std::string_view bytes);

} // namespace nirb::editor
