#include "editor/unit_problems.h"

#include "core/check_findings.h"
#include "core/code_page.h"
#include "editor/program_texts.h"

#include <QLocale>

#include <algorithm>
#include <iterator>

namespace nirb::editor {

namespace {

std::size_t problemsAmong(const std::vector<core::CheckProblem>& found) {
    return std::size_t(std::count_if(found.begin(), found.end(), [](const core::CheckProblem& problem) {
        return problem.level != core::CheckLevel::Note;
    }));
}

// A finding of a check made elsewhere (a weapon file's), which tells notes from problems by their kind.
core::CheckProblem findingOf(const core::Problem& problem) {
    const core::CheckLevel level = problem.isNote() ? core::CheckLevel::Note
                                   : problem.kind == core::ProblemKind::BrokenFile
                                       ? core::CheckLevel::Error
                                       : core::CheckLevel::Warning;
    return core::CheckProblem{
        {}, problem.line, 0, level, std::string(core::ruleOf(problem.kind)), problem.message, {}};
}

} // namespace

UnitProblems::UnitProblems(FieldRows& rows, const core::Catalog& catalog)
    : m_rows(rows), m_catalog(catalog) {}

UnitProblems::~UnitProblems() = default;

void UnitProblems::catalogLoaded() {
    // The checker looks at the prepared catalog: it goes first. The catalog is prepared for the checks when
    // the first unit is checked, not while the program starts.
    m_checker.reset();
    m_checkCatalog.reset();
    m_hasCatalog = true;
}

void UnitProblems::catalogUnloaded() {
    m_checker.reset();
    m_checkCatalog.reset();
    m_hasCatalog = false;
}

void UnitProblems::setCheckConfig(std::shared_ptr<const core::CheckConfig> config,
                                  std::optional<std::string> configError) {
    m_config = std::move(config);
    m_configError = std::move(configError);
}

void UnitProblems::setModFacts(std::shared_ptr<const ModCheckFacts> facts, std::string pathInMod) {
    m_modFacts = std::move(facts);
    m_pathInMod = std::move(pathInMod);
}

std::string UnitProblems::rowLineOf(std::size_t k) const {
    const int row = static_cast<int>(k);
    return core::encodeCodePageMarkingLost(u16View(m_rows.name(row))) + '=' +
           core::encodeCodePageMarkingLost(u16View(m_rows.value(row))) + ';';
}

std::vector<core::CheckProblem> UnitProblems::rawFindingsOf(std::size_t k) const {
    std::vector<core::CheckProblem> found;
    const std::vector<core::Problem> problems = m_checker->rowProblems(k);
    if (!problems.empty()) {
        // The command line's reading of a problem: its rule and level under the mod's rules, an engine's tag
        // told from a name nobody knows, a field the mod declared held to its kind.
        const std::string line = rowLineOf(k);
        for (const core::Problem& problem : problems)
            core::appendFindingsOf({}, problem, line, m_config.get(), found);
    }
    m_modChecks.appendFindingsOf(static_cast<int>(k), found);
    return found;
}

std::vector<core::CheckProblem> UnitProblems::rowFindingsOf(std::size_t k) const {
    std::vector<core::CheckProblem> found = rawFindingsOf(k);
    if (m_ignores.empty())
        return found;
    std::erase_if(found, [&](const core::CheckProblem& problem) {
        return m_ignores.silencing(problem.line, problem.rule) != nullptr;
    });
    const std::vector<core::IgnoreComment>& comments = m_ignores.comments();
    for (std::size_t c = 0; c < comments.size(); ++c) {
        if (m_commentUsed[c] || m_commentRow[c] != static_cast<int>(k))
            continue;
        if (std::optional<core::CheckProblem> note =
                core::unusedIgnoreFinding({}, comments[c], m_config.get()))
            found.push_back(std::move(*note));
    }
    std::stable_sort(
        found.begin(), found.end(),
        [](const core::CheckProblem& a, const core::CheckProblem& b) { return a.line < b.line; });
    return found;
}

int UnitProblems::rowAtLine(std::size_t line) const {
    if (!m_outline)
        return -1;
    const std::vector<core::RowPlace>& places = m_outline->places;
    const auto rows = std::min(places.size(), std::size_t(m_rows.rowCount()));
    const auto found =
        std::lower_bound(places.begin(), places.begin() + std::ptrdiff_t(rows), line,
                         [](const core::RowPlace& place, std::size_t at) { return place.line < at; });
    return found != places.begin() + std::ptrdiff_t(rows) && found->line == line
               ? static_cast<int>(found - places.begin())
               : -1;
}

int UnitProblems::rowOfLine(std::size_t line) const {
    const int rows = m_rows.rowCount();
    if (!m_outline || rows == 0)
        return -1;
    const std::vector<core::RowPlace>& places = m_outline->places;
    const auto count = std::min(places.size(), std::size_t(rows));
    const auto found =
        std::lower_bound(places.begin(), places.begin() + std::ptrdiff_t(count), line,
                         [](const core::RowPlace& place, std::size_t at) { return place.line < at; });
    const auto row = static_cast<int>(found - places.begin());
    return row < rows ? row : rows - 1;
}

bool UnitProblems::commentUsed(const core::IgnoreComment& comment) const {
    const auto silencedHere = [&](const std::vector<core::CheckProblem>& found) {
        return std::any_of(found.begin(), found.end(), [&](const core::CheckProblem& problem) {
            return m_ignores.silencing(problem.line, problem.rule) == &comment;
        });
    };
    if (silencedHere(m_allFileProblems))
        return true;
    for (const std::size_t line : {comment.line, comment.line + 1}) {
        const int row = rowAtLine(line);
        if (row >= 0 && silencedHere(rawFindingsOf(std::size_t(row))))
            return true;
    }
    // The rows checked against the mod may stand anywhere: their findings name their own lines.
    for (const int row : m_modChecks.rows()) {
        std::vector<core::CheckProblem> found;
        m_modChecks.appendFindingsOf(row, found);
        if (silencedHere(found))
            return true;
    }
    return false;
}

void UnitProblems::readIgnores() {
    m_ignores.clear();
    m_commentUsed.clear();
    m_commentRow.clear();
    m_fileProblems = m_allFileProblems;
    if (!m_writtenText)
        return;
    const std::optional<std::string> text = m_writtenText();
    if (!text)
        return;
    m_ignores.read(*text);
    for (const core::IgnoreComment& comment : m_ignores.comments()) {
        m_commentUsed.push_back(commentUsed(comment));
        m_commentRow.push_back(rowOfLine(comment.line));
    }
    std::erase_if(m_fileProblems, [&](const core::CheckProblem& problem) {
        return m_ignores.silencing(problem.line, problem.rule) != nullptr;
    });
}

void UnitProblems::followIgnoresOfRow(int k) {
    if (m_ignores.empty() || !m_outline || std::size_t(k) >= m_outline->places.size())
        return;
    const std::size_t line = m_outline->places[std::size_t(k)].line;
    const std::vector<core::IgnoreComment>& comments = m_ignores.comments();
    for (std::size_t c = 0; c < comments.size(); ++c) {
        if (comments[c].line != line && comments[c].line + 1 != line)
            continue;
        const bool used = commentUsed(comments[c]);
        if (used == m_commentUsed[c])
            continue;
        m_commentUsed[c] = used;
        const int carrier = m_commentRow[c];
        if (carrier > 0)
            showRow(carrier, rowFindingsOf(std::size_t(carrier)));
        else if (carrier == 0)
            showRow(0, findings(0));
    }
}

std::size_t UnitProblems::startCheck(bool freshRows) {
    const auto rowCount = std::size_t(m_rows.rowCount());
    if (freshRows) {
        m_states.assign(rowCount, RowState{});
        m_rowProblemCount = 0;
    }
    m_states.resize(rowCount);
    m_checker.reset();
    return rowCount;
}

void UnitProblems::checkUnit(const core::UnitFileContent& outline,
                             std::shared_ptr<const core::ModWeapons> modWeapons, bool freshRows) {
    if (m_hasCatalog && !m_checkCatalog)
        m_checkCatalog = std::make_unique<core::CheckCatalog>(m_catalog);
    const std::size_t rowCount = startCheck(freshRows);
    m_found.clear();
    m_fileProblems.clear();
    m_allFileProblems.clear();
    if (!m_checkCatalog) {
        // Without a catalog there is nothing to check against.
        m_weapons.reset();
        for (std::size_t k = 0; k < rowCount; ++k)
            showRow(static_cast<int>(k), {});
        if (m_onCountChanged)
            m_onCountChanged();
        return;
    }

    m_weapons = std::move(modWeapons);
    // A check stopped half way (no memory left) leaves no checker behind to be asked about rows it never
    // read. The checker looks at the rows' own texts where they are, one row at a time: a copy of a large
    // unit's texts would cost more than the check.
    auto checker = std::make_unique<core::UnitChecker>(*m_checkCatalog, m_weapons.get());
    QString value; // holds the row's value while the checker looks at it
    checker->check(outline, rowCount, [&](std::size_t row) {
        const int k = static_cast<int>(row);
        value = m_rows.value(k);
        return core::RowText{u16View(m_rows.name(k)), u16View(value)};
    });
    m_checker = std::move(checker);
    m_outline = &outline;
    m_modChecks.setMod(m_modFacts, m_pathInMod, m_config);
    m_modChecks.checkAll(outline);

    // The file's own problems, which the first row carries.
    if (const std::optional<core::Problem>& broken = m_checker->fileProblem())
        core::appendFindingsOf({}, *broken, {}, m_config.get(), m_allFileProblems);
    if (m_configError)
        m_allFileProblems.push_back(
            core::CheckProblem{{}, 1, 1, core::CheckLevel::Error, "bad-config", *m_configError, {}});
    readIgnores();

    for (std::size_t k = 1; k < rowCount; ++k)
        showRow(static_cast<int>(k), rowFindingsOf(k));
    if (rowCount > 0)
        showRow(0, findings(0));
    if (m_onCountChanged)
        m_onCountChanged();
}

void UnitProblems::showFound(const std::vector<std::vector<core::Problem>>& byRow,
                             std::vector<core::Problem> fileProblems, bool freshRows) {
    const std::size_t rowCount = startCheck(freshRows);
    m_weapons.reset();
    m_outline = nullptr;
    m_ignores.clear();
    m_commentUsed.clear();
    m_commentRow.clear();
    m_found.assign(rowCount, {});
    for (std::size_t k = 0; k < rowCount && k < byRow.size(); ++k)
        std::transform(byRow[k].begin(), byRow[k].end(), std::back_inserter(m_found[k]), findingOf);
    m_fileProblems.clear();
    std::transform(fileProblems.begin(), fileProblems.end(), std::back_inserter(m_fileProblems), findingOf);
    for (std::size_t k = 1; k < rowCount; ++k)
        showRow(static_cast<int>(k), m_found[k]);
    if (rowCount > 0)
        showRow(0, findings(0));
    if (m_onCountChanged)
        m_onCountChanged();
}

void UnitProblems::rowChanged(int k) {
    if (!m_checker || k < 0 || k >= m_rows.rowCount() || std::size_t(k) >= m_states.size())
        return;
    const QString& name = m_rows.name(k);
    const QString value = m_rows.value(k);
    try {
        m_checker->changeRow(std::size_t(k), u16View(name), u16View(value));
    } catch (...) {
        // A row checked half way leaves the checker's index of names half changed: it is not asked again
        // until the unit is checked whole (read or saved), and the marks stay as they were.
        m_checker.reset();
        throw;
    }
    const std::size_t before = problemCount();
    const std::size_t line =
        m_outline && std::size_t(k) < m_outline->places.size() ? m_outline->places[std::size_t(k)].line : 0;
    if (value.contains(QLatin1String("nirb:")) || m_ignores.onLine(line) != nullptr) {
        // The row's own line may hold an ignore comment, now or before the edit: the comments are read
        // again, and every row that may carry one's note is shown again.
        std::vector<std::size_t> lines;
        for (const core::IgnoreComment& comment : m_ignores.comments())
            lines.push_back(comment.line);
        readIgnores();
        for (const core::IgnoreComment& comment : m_ignores.comments())
            lines.push_back(comment.line);
        for (const std::size_t at : lines) {
            for (const int row : {rowOfLine(at), rowAtLine(at + 1)}) {
                if (row >= 0 && row != k)
                    showRow(row, findings(row));
            }
        }
    }
    // A row that names the mod's folders or the unit itself: those rows are checked again together.
    if (m_modChecks.rowChanged(k)) {
        for (const int row : m_modChecks.rows()) {
            if (row != k)
                showRow(row, findings(row));
        }
    }
    showRow(k, findings(k));
    followIgnoresOfRow(k);
    if (problemCount() != before && m_onCountChanged)
        m_onCountChanged();
}

void UnitProblems::showRow(int k, const std::vector<core::CheckProblem>& found) {
    RowState& state = m_states[std::size_t(k)];
    // Most rows have no problem and had none: their tooltips are left alone.
    if (!found.empty() || !m_rows.toolTipProblems(k).isEmpty()) {
        QString messages;
        for (const core::CheckProblem& problem : found) {
            if (!messages.isEmpty())
                messages += QLatin1Char('\n');
            messages += QString::fromStdString(problem.message);
        }
        m_rows.setToolTipProblems(k, messages);
    }

    const std::size_t count = problemsAmong(found);
    m_rowProblemCount = m_rowProblemCount - state.problems + count;
    state.problems = count;
    const bool marked = count > 0;
    if (marked != state.marked) {
        state.marked = marked;
        if (m_onRowProblemChanged)
            m_onRowProblemChanged(k, marked);
    }
}

void UnitProblems::rowInserted(int k) {
    if (k < 0 || std::size_t(k) > m_states.size())
        return;
    m_states.insert(m_states.begin() + k, RowState{});
}

void UnitProblems::rowRemoved(int k) {
    if (k < 0 || std::size_t(k) >= m_states.size())
        return;
    m_rowProblemCount -= m_states[std::size_t(k)].problems;
    m_states.erase(m_states.begin() + k);
}

std::size_t UnitProblems::problemCount() const {
    // With no row to carry them, the file's own problems count by themselves.
    return m_rowProblemCount + (m_states.empty() ? problemsAmong(m_fileProblems) : 0);
}

bool UnitProblems::hasProblem(int k) const {
    return k >= 0 && std::size_t(k) < m_states.size() && m_states[std::size_t(k)].marked;
}

std::vector<core::CheckProblem> UnitProblems::findings(int k) const {
    std::vector<core::CheckProblem> found;
    if (k < 0 || std::size_t(k) >= m_states.size())
        return found;
    if (k == 0)
        found = m_fileProblems;
    if (!m_checker) {
        if (std::size_t(k) < m_found.size())
            found.insert(found.end(), m_found[std::size_t(k)].begin(), m_found[std::size_t(k)].end());
        return found;
    }
    std::vector<core::CheckProblem> own = rowFindingsOf(std::size_t(k));
    found.insert(found.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    return found;
}

QStringList UnitProblems::messages(int k) const {
    QStringList texts;
    for (const core::CheckProblem& problem : findings(k))
        texts << QString::fromStdString(problem.message);
    return texts;
}

QStringList UnitProblems::fileMessages() const {
    QStringList texts;
    for (const core::CheckProblem& problem : m_fileProblems)
        texts << QString::fromStdString(problem.message);
    return texts;
}

int UnitProblems::nextProblemRow(int from, SearchDirection direction) const {
    const int n = static_cast<int>(m_states.size());
    if (n == 0)
        return -1;
    const int step = direction == SearchDirection::Forward ? 1 : -1;
    // With no row yet, going forward starts before the first row and going backward after the last.
    int k = from < 0 || from >= n ? (step > 0 ? -1 : n) : from;
    for (int tried = 0; tried < n; ++tried) {
        k = (k + step + n) % n;
        if (m_states[std::size_t(k)].marked)
            return k;
    }
    return -1;
}

QString withProblemCount(const QString& caption, std::size_t count) {
    if (count == 0)
        return caption;
    // Grouped as the command line's summary groups its counts: "1,485".
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString number = locale.toString(qulonglong(count));
    return caption + QStringLiteral("  (%1 %2)")
                         .arg(number, count == 1 ? QStringLiteral("problem") : QStringLiteral("problems"));
}

} // namespace nirb::editor
