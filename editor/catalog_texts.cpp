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
    if (text.isNull())
        text = toolTipOf(m_catalog, i);
    return text;
}

QString CatalogTexts::toolTipOf(const core::Catalog& catalog, std::size_t index) {
    if (index >= catalog.fieldTips.size() || catalog.fieldTips[index].empty())
        return QString();
    return toQString(catalog.fieldTips[index]);
}

} // namespace nirb::editor
