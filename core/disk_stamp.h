#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace nirb::core {

// What a file's bytes were when they were read: a write only replaces a file that still holds them, so that
// a change made on disk since (a checkout, another tool) is never lost. The bytes decide, not the file's
// time: a rewrite within the clock's step, or a copy that keeps the time, changes no time at all.
struct FileIdentity {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;

    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identityOf(std::string_view bytes);

// What a file on disk is now, against what it was when read or last written.
enum class DiskState {
    Unchanged,  // it holds the same bytes
    Changed,    // it holds other bytes
    Missing,    // there is no file of that name (deleted, or renamed away)
    Unreadable, // it is there but could not be read now (error says why)
};

struct DiskCheck {
    DiskState state = DiskState::Unchanged;
    // The bytes now on disk and their identity, for Changed and Unchanged; an Unchanged file whose size
    // differs from the one read is never read.
    std::string bytes;
    FileIdentity now;
    std::error_code error; // for Unreadable and Missing: the system's reason
};

// Compares the file at path with what was read: the one place that tells whether a file changed on disk,
// for the editor's watch, its Save and Save All alike. A file larger than maxBytes counts as changed.
DiskCheck checkOnDisk(const std::string& path, const FileIdentity& read,
                      std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max());

const char* nameOf(DiskState state);

} // namespace nirb::core
