#pragma once

#include "core/mod_units.h"
#include "core/unit_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nirb::core {

// The values a unit sets at its own level, asked for by field name. The computed columns and the CSV import
// read a unit through this alone, whether it comes from a mod's table or from a unit file's rows.
class UnitValues {
public:
    virtual ~UnitValues() = default;
    // The value of the field whose name, without blanks around it and in small letters (foldedName), is
    // folded; nothing when the unit does not set it.
    virtual std::optional<std::u16string_view> findFolded(std::u16string_view folded) const = 0;
};

// A unit of the field table (ModUnit::fields). fields must outlive this.
class UnitFieldsValues final : public UnitValues {
public:
    explicit UnitFieldsValues(const UnitFields& fields) : m_fields(fields) {}
    std::optional<std::u16string_view> findFolded(std::u16string_view folded) const override {
        return m_fields.findFolded(folded);
    }

private:
    const UnitFields& m_fields;
};

// A unit read from its file: the first row of each name at the unit's own level, as a save would set it
// (rows commented out, in a sub-section or after the brace that closes the unit are not the unit's).
class UnitRowValues final : public UnitValues {
public:
    explicit UnitRowValues(const UnitFileContent& content);
    // Rows that are all the unit's own, such as rows made in a test or by the window: only commented-out
    // rows are left out.
    explicit UnitRowValues(const std::vector<UnitRow>& rows);

    std::optional<std::u16string_view> findFolded(std::u16string_view folded) const override;

private:
    void add(const UnitRow& row);
    std::unordered_map<std::u16string, std::u16string> m_values; // folded name -> value
};

} // namespace nirb::core
