#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nirb::core {

// A path that a listing or a read could not take in, with the reason.
struct UnreadablePath {
    std::string path;
    std::error_code error;
};

struct FileListing {
    std::vector<std::string> files; // sorted; each the folder joined with the names below it
    std::vector<UnreadablePath> unreadable;
};

// Every file below folder (in every folder under it, links followed) whose name ends with extension in
// any letter case (extension such as ".fbi", ASCII). Nothing is opened but folders: a named pipe, device or
// socket with such a name is listed as unreadable with its reason, never read; so are folders that cannot be
// listed and names whose link leads nowhere. A folder reached a second time (a link loop) is walked once.
FileListing listFilesBelow(const std::string& folder, std::string_view extension);

// Whether name ends with extension, ASCII letters in any case.
bool hasExtension(std::string_view name, std::string_view extension);

} // namespace nirb::core
