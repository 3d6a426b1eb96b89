#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// Finds a field name among the catalog's names without going through every entry: the first entry spelled
// exactly so, or else the first entry whose name differs from it only in letter case (foldLetterCase).
//
// Written by hand rather than with std::unordered_map: a map keyed by the names would keep a second copy of
// every name (hundreds of megabytes more for a catalog of a million entries), and one keyed by views into the
// names would point into the wrong catalog once the catalog is copied. This table keeps only the entries'
// positions, four bytes a slot, and is always asked together with the names it was built from.
class FieldNameIndex {
public:
    // Indexes names, dropping what was indexed before.
    void build(const std::vector<std::u16string>& names);
    // Drops what was indexed, leaving an index of no entry.
    void clear();
    // Indexes entry i of names; the entries before it must be indexed already, and none after it.
    void add(const std::vector<std::u16string>& names, std::size_t i);

    // The position in names of the entry called name, exact spelling first, or -1. names must be the array
    // the index was built from; entries changed since then are not found by their new names.
    std::int32_t find(const std::vector<std::u16string>& names, std::u16string_view name) const;

private:
    // Open addressing with linear probing: each slot holds an entry's position, or -1 when it is free.
    std::vector<std::int32_t> m_exact;
    std::vector<std::int32_t> m_folded;
    // How many slots of each table are in use.
    std::size_t m_exactNames = 0;
    std::size_t m_foldedNames = 0;
};

} // namespace nirb::core
