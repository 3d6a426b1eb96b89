#include "editor/weapon_text.h"

#include "core/field_name.h"
#include "core/same_name.h"
#include "core/weapon_rewrite.h"
#include "editor/catalog_texts.h"
#include "editor/program_texts.h"

#include <QFileInfo>

namespace nirb::editor {

core::Problem problemOfWeaponFinding(const core::WeaponProblem& found) {
    // The window tells notes from problems by their kind: a note is marked and counted nowhere.
    core::ProblemKind kind = core::ProblemKind::WrongValue;
    if (found.level == core::CheckLevel::Note)
        kind = core::ProblemKind::NotInCatalog;
    else if (found.rule == "broken-file")
        kind = core::ProblemKind::BrokenFile;
    return core::Problem{found.line, kind, found.message};
}

bool isWeaponFilePath(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("tdf"), Qt::CaseInsensitive) == 0;
}

QString weaponSaveNameOf(const QString& path) {
    if (isWeaponFilePath(path))
        return path;
    const QFileInfo file(path);
    // Only a dot inside the file's own name begins its extension, and not the dot of a hidden file's name.
    const QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? path.left(path.size() - (name.size() - dot)) : path;
    return base + QStringLiteral(".tdf");
}

WeaponText::WeaponText(std::string bytes) : m_bytes(std::move(bytes)), m_file(core::readWeaponFile(m_bytes)) {
    for (std::size_t w = 0; w < m_file.weapons.size(); ++w) {
        m_ownSection.push_back(static_cast<std::int32_t>(m_sections.size()));
        for (std::size_t s = 0; s < m_file.weapons[w].sections.size(); ++s)
            m_sections.emplace_back(w, s);
    }
}

QString WeaponText::sectionName(std::int32_t section) const {
    if (section < 0 || std::size_t(section) >= m_sections.size())
        return QString();
    const auto [weapon, inWeapon] = m_sections[std::size_t(section)];
    return toQString(m_file.weapons[weapon].sections[inWeapon].header);
}

std::size_t WeaponText::weaponOfSection(std::int32_t section) const {
    return section >= 0 && std::size_t(section) < m_sections.size() ? m_sections[std::size_t(section)].first
                                                                    : core::kNoWeapon;
}

std::int32_t WeaponText::ownSectionOf(std::size_t weapon) const {
    return weapon < m_ownSection.size() ? m_ownSection[weapon] : -1;
}

std::u16string WeaponText::catalogName(std::u16string_view key, std::int32_t section) const {
    // "[DAMAGE]" gives "damage.", "[a][b]" gives "a.b.": the engine names a sub-section's keys so.
    std::u16string name = core::dottedSection(u16View(sectionName(section)));
    if (!name.empty())
        name += u'.';
    name += key;
    return name;
}

std::optional<std::pair<std::int32_t, QString>> WeaponText::subSectionKey(const QString& typed,
                                                                          std::int32_t section) const {
    const std::size_t weapon = weaponOfSection(section);
    if (weapon == core::kNoWeapon)
        return std::nullopt;
    for (std::size_t s = std::size_t(m_ownSection[weapon]) + 1;
         s < m_sections.size() && m_sections[s].first == weapon; ++s) {
        const QString prefix = toQString(catalogName(u"", static_cast<std::int32_t>(s)));
        if (typed.size() > prefix.size() &&
            core::sameName(u16View(typed.left(prefix.size())), u16View(prefix)))
            return std::pair{static_cast<std::int32_t>(s), typed.mid(prefix.size())};
    }
    return std::nullopt;
}

std::vector<RowContent> WeaponText::rowContents(const core::Catalog& catalog) const {
    std::vector<RowContent> contents;
    contents.reserve(m_file.rows.size() + m_file.weapons.size());
    CatalogTexts catalogTexts(catalog);
    for (std::size_t w = 0; w < m_file.weapons.size(); ++w) {
        const core::Weapon& weapon = m_file.weapons[w];
        const std::int32_t own = m_ownSection[w];
        QString name = toQString(weapon.name);
        FieldRow heading{-1, RowKind::Heading, own, -1, false, name};
        contents.push_back({std::move(name), QString(), QString(), std::move(heading), QString()});
        for (std::size_t i = weapon.firstRow; i < weapon.firstRow + weapon.rowCount && i < m_file.rows.size();
             ++i) {
            const core::WeaponRow& row = m_file.rows[i];
            const auto section = static_cast<std::int32_t>(std::size_t(own) + row.section);
            const core::FieldName field = core::classifyFieldName(row.key);
            const std::int32_t index = core::findField(catalog, catalogName(field.field, section));
            QString toolTip = catalogTexts.toolTip(index);
            if (field.commentedOut)
                toolTip =
                    toolTip.isEmpty() ? kCommentedOutTip : kCommentedOutTip + QLatin1Char(' ') + toolTip;
            if (row.section > 0) {
                const QString header = sectionName(section);
                toolTip = toolTip.isEmpty() ? header : header + QLatin1Char(' ') + toolTip;
            }
            QString key = toQString(row.key);
            FieldRow record{index, RowKind::Plain, section, -1, field.commentedOut, key};
            record.sourceRow = static_cast<std::int32_t>(i);
            QString value = toQString(row.value);
            std::optional<QString> saved = value;
            contents.push_back(
                {std::move(key), std::move(value), std::move(toolTip), std::move(record), std::move(saved)});
        }
    }
    return contents;
}

std::optional<core::WrittenUnit> WeaponText::rewrite(const FieldRows& rows) const {
    std::vector<core::WeaponRowEdit> edits;
    std::vector<int> rowOfEdit;
    edits.reserve(std::size_t(rows.rowCount()));
    rowOfEdit.reserve(std::size_t(rows.rowCount()));
    for (int k = 0; k < rows.rowCount(); ++k) {
        const FieldRow& record = rows.record(k);
        if (record.kind == RowKind::Heading)
            continue;
        const std::int32_t section = record.section;
        if (section < 0 || std::size_t(section) >= m_sections.size())
            return std::nullopt;
        core::WeaponRowEdit edit;
        edit.key = toU16(rows.name(k));
        edit.value = toU16(rows.value(k));
        if (record.sourceRow >= 0)
            edit.sourceRow = std::size_t(record.sourceRow);
        edit.weapon = m_sections[std::size_t(section)].first;
        edit.section = m_sections[std::size_t(section)].second;
        edits.push_back(std::move(edit));
        rowOfEdit.push_back(k);
    }
    std::optional<core::WrittenUnit> written = core::rewriteWeaponRows(m_bytes, m_file, edits);
    if (written) {
        if (auto* bad = std::get_if<core::UnwritableField>(&*written);
            bad != nullptr && bad->row < rowOfEdit.size())
            bad->row = std::size_t(rowOfEdit[bad->row]);
    }
    return written;
}

std::optional<std::vector<std::int32_t>> WeaponText::sourceRowsOf(const FieldRows& rows) const {
    // The rows of the weapons, in file order, are the editor's rows other than the headings, one for one.
    std::vector<std::int32_t> sources;
    sources.reserve(std::size_t(rows.rowCount()));
    std::size_t next = 0;
    std::size_t headings = 0;
    for (int k = 0; k < rows.rowCount(); ++k) {
        if (rows.record(k).kind == RowKind::Heading) {
            sources.push_back(-1);
            ++headings;
            continue;
        }
        while (next < m_file.rows.size() && m_file.rows[next].weapon == core::kNoWeapon)
            ++next;
        if (next >= m_file.rows.size() || m_file.rows[next].key != u16View(rows.name(k)))
            return std::nullopt;
        sources.push_back(static_cast<std::int32_t>(next++));
    }
    while (next < m_file.rows.size() && m_file.rows[next].weapon == core::kNoWeapon)
        ++next;
    if (next != m_file.rows.size() || headings != m_file.weapons.size())
        return std::nullopt;
    return sources;
}

int WeaponText::rowAtLine(const FieldRows& rows, std::size_t line) const {
    std::size_t weapon = core::kNoWeapon;
    for (int k = 0; k < rows.rowCount(); ++k) {
        const FieldRow& record = rows.record(k);
        if (record.kind == RowKind::Heading) {
            weapon = weaponOfSection(record.section);
            if (weapon < m_file.weapons.size() && m_file.weapons[weapon].line == line)
                return k;
            continue;
        }
        if (record.sourceRow >= 0 && std::size_t(record.sourceRow) < m_file.rows.size() &&
            m_file.rows[std::size_t(record.sourceRow)].line == line)
            return k;
    }
    // A line of a weapon's braces that holds no row of it: the weapon's heading.
    int heading = -1;
    for (int k = 0; k < rows.rowCount(); ++k) {
        const FieldRow& record = rows.record(k);
        if (record.kind != RowKind::Heading)
            continue;
        weapon = weaponOfSection(record.section);
        if (weapon >= m_file.weapons.size())
            continue;
        const core::Weapon& found = m_file.weapons[weapon];
        const std::size_t last = found.closeLine > 0 ? found.closeLine : found.line;
        if (line >= found.line && line <= last)
            heading = k;
    }
    return heading;
}

} // namespace nirb::editor
