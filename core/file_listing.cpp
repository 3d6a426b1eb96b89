#include "core/file_listing.h"

#include "core/whole_file.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace nirb::core {

namespace fs = std::filesystem;

namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

class FolderWalk {
public:
    FolderWalk(std::string_view extension, FileListing& listing)
        : m_extension(extension), m_listing(listing) {}

    void walk(const std::string& root) {
        std::vector<std::string> folders{root};
        enter(root);
        // A stack rather than recursion: a deep tree of folders cannot exhaust the call stack.
        while (!folders.empty()) {
            const std::string folder = std::move(folders.back());
            folders.pop_back();
            std::error_code error;
            fs::directory_iterator it(folder, error);
            for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
                // The folder joined with the name, as the entry holds it.
                const std::string& path = it->path().native();
                std::error_code statusError;
                // Links are followed: a mod may well keep a folder of units elsewhere. What the folder's
                // listing says of an entry that is no link is taken as it is, without asking the system
                // again for every file.
                const fs::file_type type = it->is_regular_file(statusError) ? fs::file_type::regular
                                                                            : it->status(statusError).type();
                const bool named = hasExtension(it->path().filename().native(), m_extension);
                if (statusError) {
                    // A link to nothing matters only where a unit was meant; a link loop could be anything.
                    if (named || statusError == std::errc::too_many_symbolic_link_levels)
                        m_listing.unreadable.push_back({path, statusError});
                    continue;
                }
                if (type == fs::file_type::directory) {
                    if (enter(path))
                        folders.push_back(path);
                } else if (named) {
                    if (const std::error_code refusal = refusalOfType(type))
                        m_listing.unreadable.push_back({path, refusal});
                    else
                        m_listing.files.push_back(path);
                }
            }
            if (error)
                m_listing.unreadable.push_back({folder, error});
        }
    }

private:
    // Whether the folder is seen for the first time, by where it really is: a link back to a folder above
    // it would otherwise be walked for ever.
    bool enter(const std::string& folder) {
        std::error_code error;
        const fs::path real = fs::canonical(folder, error);
        if (error)
            return true; // walked once all the same; listing it gives the reason
        return m_seen.insert(real.string()).second;
    }

    std::string_view m_extension;
    FileListing& m_listing;
    std::set<std::string> m_seen;
};

} // namespace

bool hasExtension(std::string_view name, std::string_view extension) {
    if (name.size() < extension.size())
        return false;
    const std::string_view end = name.substr(name.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(),
                      [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

FileListing listFilesBelow(const std::string& folder, std::string_view extension) {
    FileListing listing;
    FolderWalk(extension, listing).walk(folder);
    std::sort(listing.files.begin(), listing.files.end());
    std::sort(listing.unreadable.begin(), listing.unreadable.end(),
              [](const UnreadablePath& a, const UnreadablePath& b) { return a.path < b.path; });
    return listing;
}

} // namespace nirb::core
