#include "editor/catalog_texts.h"

#include "editor/program_texts.h"

namespace nirb::editor {

CatalogTexts::CatalogTexts(const core::Catalog& catalog) : m_catalog(catalog) {}

const QString& CatalogTexts::toolTip(std::int32_t index) {
    static const QString none;
    if (index < 0)
        return none;
    const auto i = static_cast<std::size_t>(index);
    if (i >= m_catalog.fieldTips.size())
        return none;
    QString& text = m_toolTips[index];
    if (text.isNull() && !m_catalog.fieldTips[i].empty())
        text = toQString(m_catalog.fieldTips[i]);
    return text;
}

} // namespace nirb::editor
