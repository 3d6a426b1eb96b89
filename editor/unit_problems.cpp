#include "editor/unit_problems.h"

#include "core/check_findings.h"
#include "editor/program_texts.h"

#include <QLocale>

#include <algorithm>

namespace nirb::editor {

namespace {

std::size_t problemsAmong(const std::vector<core::Problem>& found) {
    return std::size_t(std::count_if(found.begin(), found.end(),
                                     [](const core::Problem& problem) { return !problem.isNote(); }));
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

std::vector<core::Problem> UnitProblems::rowProblemsOf(std::size_t k) const {
    std::vector<core::Problem> found = m_checker->rowProblems(k);
    if (m_config && !found.empty()) {
        const QString& name = m_rows.name(static_cast<int>(k));
        std::erase_if(found, [&](const core::Problem& problem) {
            return core::configLeavesOut(*m_config, problem, u16View(name));
        });
    }
    return found;
}

void UnitProblems::checkUnit(const core::UnitFileContent& outline,
                             std::shared_ptr<const core::ModWeapons> modWeapons, bool freshRows) {
    if (m_hasCatalog && !m_checkCatalog)
        m_checkCatalog = std::make_unique<core::CheckCatalog>(m_catalog);
    const auto rowCount = std::size_t(m_rows.rowCount());
    if (freshRows) {
        m_states.assign(rowCount, RowState{});
        m_rowProblemCount = 0;
    }
    m_states.resize(rowCount);
    m_checker.reset();
    m_found.clear();
    m_fileProblems.clear();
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

    // Row by row, the first row last: it also carries the file's own problems, which are the ones no row
    // has, looked for only when there are any, as the list of every problem and note of a large unit is
    // long to make.
    std::size_t rowsProblems = 0;
    for (std::size_t k = 1; k < rowCount; ++k) {
        const std::vector<core::Problem> found = rowProblemsOf(k);
        rowsProblems += problemsAmong(found);
        showRow(static_cast<int>(k), found);
    }
    std::vector<core::Problem> first = rowProblemsOf(0);
    rowsProblems += problemsAmong(first);
    if (m_checker->problemCount() > rowsProblems) {
        for (core::Problem& problem : m_checker->problems()) {
            if (problem.kind == core::ProblemKind::BrokenFile &&
                !(m_config && core::configLeavesOut(*m_config, problem, {})))
                m_fileProblems.push_back(std::move(problem));
        }
    }
    if (m_configError)
        m_fileProblems.push_back(core::Problem{1, core::ProblemKind::BrokenFile, *m_configError});
    if (rowCount > 0) {
        first.insert(first.begin(), m_fileProblems.begin(), m_fileProblems.end());
        showRow(0, first);
    }
    if (m_onCountChanged)
        m_onCountChanged();
}

void UnitProblems::showFound(const std::vector<std::vector<core::Problem>>& byRow,
                             std::vector<core::Problem> fileProblems, bool freshRows) {
    const auto rowCount = std::size_t(m_rows.rowCount());
    if (freshRows) {
        m_states.assign(rowCount, RowState{});
        m_rowProblemCount = 0;
    }
    m_states.resize(rowCount);
    m_checker.reset();
    m_weapons.reset();
    m_found = byRow;
    m_found.resize(rowCount);
    m_fileProblems = std::move(fileProblems);
    for (std::size_t k = 1; k < rowCount; ++k)
        showRow(static_cast<int>(k), m_found[k]);
    if (rowCount > 0) {
        std::vector<core::Problem> first = m_fileProblems;
        first.insert(first.end(), m_found[0].begin(), m_found[0].end());
        showRow(0, first);
    }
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
    std::vector<core::Problem> found = rowProblemsOf(std::size_t(k));
    if (k == 0)
        found.insert(found.begin(), m_fileProblems.begin(), m_fileProblems.end());
    const std::size_t before = problemCount();
    showRow(k, found);
    if (problemCount() != before && m_onCountChanged)
        m_onCountChanged();
}

void UnitProblems::showRow(int k, const std::vector<core::Problem>& problems) {
    RowState& state = m_states[std::size_t(k)];
    // Most rows have no problem and had none: their tooltips are left alone.
    if (!problems.empty() || !m_rows.toolTipProblems(k).isEmpty()) {
        QString messages;
        for (const core::Problem& problem : problems) {
            if (!messages.isEmpty())
                messages += QLatin1Char('\n');
            messages += QString::fromStdString(problem.message);
        }
        m_rows.setToolTipProblems(k, messages);
    }

    const std::size_t count = problemsAmong(problems);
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

QStringList UnitProblems::messages(int k) const {
    QStringList texts;
    if (k < 0 || std::size_t(k) >= m_states.size())
        return texts;
    if (!m_checker) {
        if (std::size_t(k) >= m_found.size())
            return texts;
        if (k == 0)
            texts = fileMessages();
        for (const core::Problem& problem : m_found[std::size_t(k)])
            texts << QString::fromStdString(problem.message);
        return texts;
    }
    if (k == 0)
        texts = fileMessages();
    for (const core::Problem& problem : rowProblemsOf(std::size_t(k)))
        texts << QString::fromStdString(problem.message);
    return texts;
}

QStringList UnitProblems::fileMessages() const {
    QStringList texts;
    for (const core::Problem& problem : m_fileProblems)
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
