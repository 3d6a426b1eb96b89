#include "editor/field_rows.h"

#include "forms/form.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace nirb::editor {

namespace {

QColor commentedOutColour() {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

std::unique_ptr<forms::Label> designedLabel(forms::Form& form, forms::PictureBox& canvas) {
    auto label = std::make_unique<forms::Label>(form, &canvas, QStringLiteral("Label1"));
    label->move(360, 2400);
    label->setVisible(false);
    return label;
}

std::unique_ptr<forms::TextBox> designedTextBox(forms::Form& form, forms::PictureBox& canvas) {
    auto box = std::make_unique<forms::TextBox>(form, &canvas, QStringLiteral("Text1"));
    box->move(1200, 2160, 3735, 285);
    box->setVisible(false);
    return box;
}

std::unique_ptr<forms::ComboBox> designedComboBox(forms::Form& form, forms::PictureBox& canvas) {
    auto box = std::make_unique<forms::ComboBox>(form, &canvas, QStringLiteral("Combo1"));
    box->move(1320, 3000, 3255, 315);
    box->setVisible(false);
    return box;
}

// A weapon's heading in bold, in the font of the other labels otherwise.
QFont headingFont(const QFont& rowFont) {
    QFont bold = rowFont;
    bold.setBold(true);
    return bold;
}

} // namespace

// The label shows the name without the blanks around it, greyed when the game does not read the row; a
// heading's label is bold and its box takes no typing. Rows move through the controls, so each shows
// whatever look its row has now.
void FieldRows::showName(int k) {
    const FieldRow& record = m_records[std::size_t(k)];
    forms::Label& label = m_labels(k);
    const bool heading = record.kind == RowKind::Heading;
    const QFont& font = heading ? m_headingFont : m_rowFont;
    if (label.font() != font)
        label.setFont(font);
    label.setCaption(heading ? record.name : shownNameOf(record.name));
    label.setColour(record.commentedOut ? commentedOutColour() : QColor());
    m_valueBoxes(k).setReadOnly(heading);
}

namespace {

// The tooltip a row shows: its problems first, then what the catalog says, then how it differs from the
// file.
QString shownToolTip(const RowToolTip& parts) {
    QString shown = parts.problems;
    for (const QString* part : {&parts.base, &parts.note}) {
        if (part->isEmpty())
            continue;
        if (!shown.isEmpty())
            shown += QLatin1Char('\n');
        shown += *part;
    }
    return shown;
}

} // namespace

FieldRows::FieldRows(forms::Form& form, forms::PictureBox& canvas)
    : m_form(form), m_labels(designedLabel(form, canvas)), m_valueBoxes(designedTextBox(form, canvas)),
      m_choiceBoxes(designedComboBox(form, canvas)), m_rowFont(m_labels(0).font()),
      m_headingFont(headingFont(m_rowFont)) {
    m_valueBoxes(0).setOnEdited(valueBoxWatcher(0));
    m_choiceBoxes(0).setOnEdited(choiceBoxWatcher(0));
}

void FieldRows::setOnEdited(std::function<void(const RowEdit&)> onEdited) {
    m_onEdited = std::move(onEdited);
}

void FieldRows::reportEdit(const RowEdit& edit) {
    // The box reports the edit inside its own command. Running out of memory here goes on to that
    // command's guard, which takes the edit back whole: caught here, the box would keep a value that the
    // history and the changed mark never heard of.
    if (m_onEdited)
        m_onEdited(edit);
}

forms::EditHandler FieldRows::valueBoxWatcher(int k) {
    return [this, k](const QString& before, forms::EditKind kind) { reportEdit(RowEdit{k, before, kind}); };
}

forms::EditHandler FieldRows::choiceBoxWatcher(int m) {
    return [this, m](const QString& before, forms::EditKind kind) {
        if (const int k = rowOfChoiceBox(m); k >= 0)
            reportEdit(RowEdit{k, before, kind});
    };
}

void FieldRows::fill(const std::vector<RowContent>& rows, SetAside* aside) {
    // The records first: what cannot be had for them leaves the rows as they are.
    std::vector<FieldRow> records;
    std::vector<RowToolTip> toolTips;
    std::vector<std::optional<QString>> savedValues;
    records.reserve(rows.size());
    toolTips.reserve(rows.size());
    savedValues.reserve(rows.size());
    for (const RowContent& row : rows) {
        records.push_back(row.record);
        records.back().choiceBox = -1;
        records.back().name = row.name;
        toolTips.push_back(RowToolTip{row.toolTip, {}, {}});
        savedValues.push_back(row.savedValue);
    }
    if (aside != nullptr) {
        // The values live in the controls, which go: they are taken first. The rest moves aside as it is,
        // where a copy of a large unit's rows would cost as much again while the new ones are made.
        std::vector<QString> values;
        values.reserve(m_records.size());
        for (int k = 0; k < rowCount(); ++k)
            values.push_back(value(k));
        aside->values = std::move(values);
        aside->records = std::move(m_records);
        aside->toolTips = std::move(m_toolTips);
        aside->savedValues = std::move(m_savedValues);
    }
    clearFieldRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int k = static_cast<int>(i);
        if (k >= m_labels.count()) {
            m_labels.create();
            m_valueBoxes.create().setOnEdited(valueBoxWatcher(k));
        }
        forms::TextBox& box = m_valueBoxes(k);
        box.setText(rows[i].value);
        box.setToolTip(rows[i].toolTip);
    }
    m_records = std::move(records);
    for (int k = 0; k < rowCount(); ++k)
        showName(k);
    m_toolTips = std::move(toolTips);
    m_savedValues = std::move(savedValues);
}

void FieldRows::restore(SetAside&& aside) {
    clearFieldRows();
    const auto n = static_cast<int>(aside.records.size());
    for (int k = 0; k < n; ++k) {
        if (k >= m_labels.count()) {
            m_labels.create();
            m_valueBoxes.create().setOnEdited(valueBoxWatcher(k));
        }
        const auto i = std::size_t(k);
        forms::TextBox& box = m_valueBoxes(k);
        box.setText(aside.values[i]);
        box.setToolTip(shownToolTip(aside.toolTips[i]));
        aside.records[i].choiceBox = -1;
    }
    m_records = std::move(aside.records);
    m_toolTips = std::move(aside.toolTips);
    m_savedValues = std::move(aside.savedValues);
    for (int k = 0; k < rowCount(); ++k)
        showName(k);
}

std::vector<RowContent> FieldRows::contents() const {
    std::vector<RowContent> rows;
    rows.reserve(m_records.size());
    for (int k = 0; k < rowCount(); ++k)
        rows.push_back(content(k));
    return rows;
}

RowContent FieldRows::content(int k) const {
    const auto i = std::size_t(k);
    FieldRow record = m_records[i];
    record.choiceBox = -1;
    return {record.name, value(k), m_toolTips[i].base, record, m_savedValues[i]};
}

void FieldRows::redirectFocus(int k) {
    const int m = record(k).choiceBox;
    forms::Control* target = m >= 0 ? &m_choiceBoxes(m) : nullptr;
    forms::TextBox& box = m_valueBoxes(k);
    if (box.focusTarget() != (target != nullptr ? target : &box))
        box.setFocusRedirect(target);
}

void FieldRows::moveRowText(int from, int to) {
    showName(to);
    forms::TextBox& box = m_valueBoxes(to);
    box.setText(m_valueBoxes(from).text());
    box.setToolTip(m_valueBoxes(from).toolTip());
    redirectFocus(to);
}

void FieldRows::insertRow(int k, const RowContent& row) {
    const int n = rowCount();
    // Everything that may fail comes first, while the rows are still as they were.
    m_records.reserve(std::size_t(n) + 1);
    m_toolTips.reserve(std::size_t(n) + 1);
    m_savedValues.reserve(std::size_t(n) + 1);
    if (n >= m_labels.count())
        m_labels.create();
    if (n >= m_valueBoxes.count())
        m_valueBoxes.create().setOnEdited(valueBoxWatcher(n));
    FieldRow record = row.record;
    record.choiceBox = -1;
    record.name = row.name;
    const auto at = std::ptrdiff_t(k);
    m_records.insert(m_records.begin() + at, record);
    m_toolTips.insert(m_toolTips.begin() + at, RowToolTip{row.toolTip, {}, {}});
    m_savedValues.insert(m_savedValues.begin() + at, row.savedValue);
    for (int& covered : m_choiceRows) {
        if (covered >= k)
            ++covered;
    }
    for (int i = n; i > k; --i)
        moveRowText(i - 1, i);
    showName(k);
    forms::TextBox& box = m_valueBoxes(k);
    box.setText(row.value);
    box.setToolTip(row.toolTip);
    redirectFocus(k);
}

RowContent FieldRows::takeRow(int k) {
    const int n = rowCount();
    RowContent taken = content(k);
    if (const int m = record(k).choiceBox; m >= 0) {
        m_choiceRows[std::size_t(m)] = -1;
        m_choiceBoxes(m).setVisible(false);
    }
    const auto at = std::ptrdiff_t(k);
    m_records.erase(m_records.begin() + at);
    m_toolTips.erase(m_toolTips.begin() + at);
    m_savedValues.erase(m_savedValues.begin() + at);
    for (int& covered : m_choiceRows) {
        if (covered > k)
            --covered;
    }
    for (int i = k; i < n - 1; ++i)
        moveRowText(i + 1, i);
    // The last row's controls go; member 0 stays, hidden, when no row is left.
    m_valueBoxes(n - 1).setFocusRedirect(nullptr);
    if (n > 1) {
        m_labels.removeLast();
        m_valueBoxes.removeLast();
    } else {
        m_labels(0).setVisible(false);
        m_valueBoxes(0).setVisible(false);
    }
    return taken;
}

void FieldRows::setToolTipNote(int k, const QString& note) {
    RowToolTip& parts = m_toolTips[std::size_t(k)];
    // Typing on in a changed row says the same again at every key: the tooltip is shown anew only when it
    // changes.
    if (parts.note == note)
        return;
    parts.note = note;
    showToolTip(k);
}

void FieldRows::setToolTipProblems(int k, const QString& problems) {
    RowToolTip& parts = m_toolTips[std::size_t(k)];
    if (parts.problems == problems)
        return;
    parts.problems = problems;
    showToolTip(k);
}

void FieldRows::showToolTip(int k) {
    const QString shown = shownToolTip(m_toolTips[std::size_t(k)]);
    m_valueBoxes(k).setToolTip(shown);
    if (const int m = record(k).choiceBox; m >= 0)
        m_choiceBoxes(m).setToolTip(shown);
}

void FieldRows::markSaved(const std::vector<QString>& newNames, const std::vector<std::int32_t>& sourceRows) {
    for (int k = 0; k < rowCount(); ++k) {
        const auto i = std::size_t(k);
        m_savedValues[i] = value(k);
        m_records[i].sourceRow = sourceRows.empty() ? k : sourceRows[i];
        if (i < newNames.size() && newNames[i] != m_records[i].name) {
            m_records[i].name = newNames[i];
            showName(k);
        }
    }
}

forms::ComboBox& FieldRows::coverWithChoiceBox(int k) {
    // A box left free by a row taken away is used again before a new one is made.
    const auto free = std::find(m_choiceRows.begin(), m_choiceRows.end(), -1);
    if (free != m_choiceRows.end()) {
        const int m = static_cast<int>(free - m_choiceRows.begin());
        *free = k;
        m_records[std::size_t(k)].choiceBox = m;
        return m_choiceBoxes(m);
    }
    const int m = static_cast<int>(m_choiceRows.size());
    // The slot first, so that a box that cannot be made leaves no row pointing at it.
    m_choiceRows.push_back(k);
    try {
        if (m >= m_choiceBoxes.count())
            m_choiceBoxes.create().setOnEdited(choiceBoxWatcher(m));
        forms::ComboBox& box = m_choiceBoxes(m);
        m_records[std::size_t(k)].choiceBox = m;
        return box;
    } catch (...) {
        m_choiceRows.pop_back();
        throw;
    }
}

void FieldRows::removeChoiceBoxes() {
    for (const int k : m_choiceRows) {
        if (k >= 0 && k < rowCount())
            m_records[std::size_t(k)].choiceBox = -1;
    }
    m_choiceRows.clear();
    m_choiceBoxes.removeAllButFirst();
}

int FieldRows::rowOfChoiceBox(int m) const {
    if (m < 0 || std::size_t(m) >= m_choiceRows.size())
        return -1;
    const int k = m_choiceRows[std::size_t(m)];
    return k >= 0 && k < rowCount() && record(k).choiceBox == m ? k : -1;
}

forms::Control& FieldRows::valueControl(int k) {
    const int m = record(k).choiceBox;
    return m >= 0 ? static_cast<forms::Control&>(m_choiceBoxes(m)) : m_valueBoxes(k);
}

QString FieldRows::value(int k) const {
    const int m = record(k).choiceBox;
    return m >= 0 ? m_choiceBoxes(m).text() : m_valueBoxes(k).text();
}

void FieldRows::setValue(int k, const QString& value) {
    const int m = record(k).choiceBox;
    if (m >= 0)
        m_choiceBoxes(m).setText(value);
    else
        m_valueBoxes(k).setText(value);
}

int FieldRows::rowOf(const forms::Control* control) const {
    if (control == nullptr)
        return -1;
    if (const int m = m_choiceBoxes.indexOf(control); m >= 0)
        return rowOfChoiceBox(m);
    const int k = m_valueBoxes.indexOf(control);
    return k < rowCount() ? k : -1;
}

void FieldRows::clearFieldRows() {
    m_labels.removeAllButFirst();
    m_valueBoxes.removeAllButFirst();
    m_choiceBoxes.removeAllButFirst();
    m_choiceRows.clear();
    m_records.clear();
    m_toolTips.clear();
    m_savedValues.clear();
}

void FieldRows::setRowsVisible(bool visible, forms::VScrollBar& scrollBar) {
    for (int i = 0; i < m_labels.count(); ++i)
        m_labels(i).setVisible(visible);
    // The value boxes take tab positions 1 to n in row order, right after the canvas at position 0.
    for (int k = 0; k < m_valueBoxes.count(); ++k) {
        m_valueBoxes(k).setVisible(visible);
        m_valueBoxes(k).setTabIndex(k + 1);
    }
    for (int m = 0; m < m_choiceBoxes.count(); ++m)
        m_choiceBoxes(m).setVisible(visible);
    scrollBar.setTabIndex(m_valueBoxes(m_valueBoxes.count() - 1).tabIndex() + 1);
    scrollBar.setVisible(visible);
}

} // namespace nirb::editor
