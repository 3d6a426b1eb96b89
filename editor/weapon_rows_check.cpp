#include "editor/weapon_rows_check.h"

#include "core/blanks.h"
#include "core/field_suggester.h"
#include "editor/program_texts.h"

namespace nirb::editor {

void WeaponRowsCheck::forget() {
    m_kept = false;
    m_file = core::WeaponFile();
    m_sources.clear();
    m_rowOfLine.clear();
    m_stop.reset();
    m_byWeapon.clear();
    m_acrossWeapons.clear();
}

std::optional<WeaponRowProblems> WeaponRowsCheck::checkAll(const WeaponText& text, const FieldRows& rows,
                                                           const Context& context) {
    forget();
    // The rows are checked as the file a save would write: the rows' lines there are the lines the checker
    // names.
    const std::optional<core::WrittenUnit> written = text.rewrite(rows);
    if (!written || !std::holds_alternative<std::string>(*written))
        return std::nullopt;
    const WeaponText asWritten(std::get<std::string>(*written));
    std::optional<std::vector<std::int32_t>> sources = asWritten.sourceRowsOf(rows);
    if (!sources)
        return std::nullopt;
    m_file = asWritten.file();
    m_sources = std::move(*sources);
    std::size_t weapon = 0;
    for (int k = 0; k < rows.rowCount(); ++k) {
        const std::int32_t source = m_sources[std::size_t(k)];
        if (source >= 0)
            m_rowOfLine.emplace(m_file.rows[std::size_t(source)].line, k);
        else if (weapon < m_file.weapons.size())
            m_rowOfLine.emplace(m_file.weapons[weapon++].line, k);
    }
    m_stop = core::stopProblemOf(m_file);
    for (std::size_t w = 0; w < m_file.weapons.size(); ++w)
        m_byWeapon.push_back(core::checkWeaponOf(m_file, w, context.catalog));
    checkAcrossWeapons(context);
    m_kept = true;
    return byRow(std::size_t(rows.rowCount()));
}

std::optional<WeaponRowProblems> WeaponRowsCheck::valueChanged(int k, const FieldRows& rows,
                                                               const Context& context) {
    if (!m_kept || k < 0 || std::size_t(k) >= m_sources.size() ||
        m_sources.size() != std::size_t(rows.rowCount()))
        return std::nullopt;
    const std::int32_t source = m_sources[std::size_t(k)];
    if (source < 0 || std::size_t(source) >= m_file.rows.size())
        return std::nullopt;
    core::WeaponRow& row = m_file.rows[std::size_t(source)];
    const QString value = rows.value(k);
    // A value the file cannot hold as it is (the save refuses it) or that could end its line: the file as a
    // whole says what it is.
    for (const char16_t c : {u';', u'=', u'\r', u'\n'}) {
        if (value.contains(QChar(c)))
            return std::nullopt;
    }
    if (row.weapon >= m_byWeapon.size())
        return std::nullopt;
    row.value = std::u16string(core::trimBlanks(u16View(value)));
    m_byWeapon[row.weapon] = core::checkWeaponOf(m_file, row.weapon, context.catalog);
    if (row.section == 0 && core::foldedName(row.key) == u"id")
        checkAcrossWeapons(context);
    return byRow(std::size_t(rows.rowCount()));
}

void WeaponRowsCheck::checkAcrossWeapons(const Context& context) {
    // A weapon name or an ID given twice in the file, or given already by the mod's files before it.
    core::ModWeaponCheck mod =
        context.earlierFiles != nullptr ? *context.earlierFiles : core::ModWeaponCheck();
    m_acrossWeapons = mod.addFile(context.fileName, m_file);
}

WeaponRowProblems WeaponRowsCheck::byRow(std::size_t rowCount) const {
    WeaponRowProblems problems;
    problems.byRow.resize(rowCount);
    const auto place = [&](const core::WeaponProblem& found) {
        const auto row = m_rowOfLine.find(found.line);
        if (row == m_rowOfLine.end())
            problems.file.push_back(problemOfWeaponFinding(found));
        else
            problems.byRow[std::size_t(row->second)].push_back(problemOfWeaponFinding(found));
    };
    // In the order the file's check gives them: where the reader stopped, each weapon's, then across them.
    if (m_stop)
        place(*m_stop);
    for (const std::vector<core::WeaponProblem>& weapon : m_byWeapon) {
        for (const core::WeaponProblem& found : weapon)
            place(found);
    }
    for (const core::WeaponProblem& found : m_acrossWeapons)
        place(found);
    return problems;
}

} // namespace nirb::editor
