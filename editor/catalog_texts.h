#pragma once

#include "core/catalog.h"

#include <QString>

#include <cstdint>
#include <unordered_map>

namespace nirb::editor {

// The tooltip of each catalog field, made when a row first needs it, so that rows of the same field share
// one text. Kept by index for the fields the unit holds only: a catalog may
// hold a million fields, and room for every one of them on each open would cost more than the open.
class CatalogTexts {
public:
    explicit CatalogTexts(const core::Catalog& catalog);

    // index: the field's place in the catalog, -1 for a field it does not know.
    const QString& toolTip(std::int32_t index);
    // The same made afresh, kept nowhere: for going once through every field of the catalog.
    static QString toolTipOf(const core::Catalog& catalog, std::size_t index);

private:
    const core::Catalog& m_catalog;
    std::unordered_map<std::int32_t, QString> m_toolTips;
};

} // namespace nirb::editor
