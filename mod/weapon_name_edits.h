#pragma once

#include "core/mod_units.h"

#include <QStringList>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace nirb::mod {

// The weapon names a rename has changed and Save All has not yet written: for each weapon header (its file
// and line), the name its file holds and the name wanted. A header back at the name its file holds is no
// change. Each file is written into its own text, the header's name alone replaced, and only while it
// still holds the bytes it held when the rename was planned.
class WeaponNameEdits {
public:
    // The header on line of the weapon file at path is to read wanted. saved: the name it holds now, and
    // read: the file's bytes then (both taken the first time the header is named, and after each write).
    void setName(const std::string& path, std::size_t line, const std::u16string& saved,
                 const core::FileIdentity& read, const std::u16string& wanted);
    // The name wanted for the header, or the empty text when it is not named here.
    std::u16string wantedName(const std::string& path, std::size_t line) const;
    bool hasChanges() const;
    void clear() { m_headers.clear(); }

    struct SaveResult {
        QStringList written;  // paths of the weapon files written
        QStringList failures; // "file: reason" for each file that kept its changes
        // Each file written, with its bytes' identity before and after.
        struct Rewrite {
            std::string path;
            core::FileIdentity before;
            core::FileIdentity after;
        };
        std::vector<Rewrite> rewrites;
    };
    SaveResult saveAll();

private:
    struct Header {
        std::u16string saved;
        std::u16string wanted;
    };
    std::map<std::pair<std::string, std::size_t>, Header> m_headers;
    std::map<std::string, core::FileIdentity> m_identities;
};

} // namespace nirb::mod
