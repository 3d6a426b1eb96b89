/*
 * A search window over the open mod's unit and weapon files. search parses the typed text into
 * m_search, runs it over the unit paths the field table has read plus every .tdf below the mod
 * folder, and keeps the outcome in m_found; showResults turns that into a tree of file rows with
 * line rows under them. A replace works on the last search, m_search and m_found, not on whatever
 * the search box holds now: confirmReplace plans it, asks, and applyReplace hands the plan to the
 * table's unit and weapon models as one step. Activating a row emits resultActivated with the path
 * and line kept in its item data.
 */
#include "mod/find_in_mod.h"

#include "core/file_listing.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/mod_units_model.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace nirb::mod {

namespace {

// Item data roles: every row, file or line, carries the file's absolute path and a line; a file
// row keeps 0, which activate raises to 1.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kLineRole = Qt::UserRole + 2;

// QChar and char16_t are both 16-bit code units, so the view's data is read as QChar directly and
// copied into the QString without conversion.
QString fromU16(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

} // namespace

// Replace starts disabled; showResults enables it only when a search found at least one place.
FindInMod::FindInMod(FieldTable& table, const QString& modFolder, QWidget* parent)
    : QWidget(parent), m_table(table), m_folder(modFolder) {
    setObjectName(QStringLiteral("findInMod"));
    setWindowTitle(tr("Find in Mod"));
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    m_searchBox = new QLineEdit(this);
    m_searchBox->setPlaceholderText(tr("a field, a value, or Field=value"));
    m_searchBox->setToolTip(tr("Weapon1 finds the rows of that field and the values holding the text; "
                               "Weapon1=LASER the rows of that field with that value; =LASER every row with "
                               "that value. Letter case does not count."));
    auto* find = new QPushButton(tr("&Find"), this);
    m_replaceBox = new QLineEdit(this);
    m_replaceBox->setPlaceholderText(tr("replace with"));
    m_replace = new QPushButton(tr("&Replace..."), this);
    m_replace->setEnabled(false);
    boxes->addWidget(new QLabel(tr("Find:"), this), 0, 0);
    boxes->addWidget(m_searchBox, 0, 1);
    boxes->addWidget(find, 0, 2);
    boxes->addWidget(new QLabel(tr("Replace:"), this), 1, 0);
    boxes->addWidget(m_replaceBox, 1, 1);
    boxes->addWidget(m_replace, 1, 2);
    layout->addLayout(boxes);

    m_results = new QTreeWidget(this);
    m_results->setColumnCount(2);
    m_results->setHeaderLabels({tr("File and line"), tr("Text")});
    m_results->setUniformRowHeights(true);
    // Key presses on the tree pass through eventFilter first, which opens the current row on
    // Return or Enter.
    m_results->installEventFilter(this);
    layout->addWidget(m_results, 1);
    m_status = new QLabel(this);
    layout->addWidget(m_status);

    connect(m_searchBox, &QLineEdit::returnPressed, this, [this] { search(m_searchBox->text()); });
    connect(find, &QPushButton::clicked, this, [this] { search(m_searchBox->text()); });
    connect(m_replace, &QPushButton::clicked, this, &FindInMod::confirmReplace);
    connect(m_results, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { activate(item); });
    resize(720, 480);
}

bool FindInMod::search(const QString& typed) {
    m_search = core::parseModSearch(typed.toStdU16String());
    // The previous result is dropped first, so an empty or unparsable text leaves an empty list
    // and Replace disabled, not the last hits.
    m_found = {};
    if (!m_search) {
        showResults();
        m_status->setText(tr("Type a field, a value, or Field=value"));
        return false;
    }
    // Unit files come from the units the table's model has read, not from the disk; with none
    // read, only weapon files are searched.
    std::vector<std::string> units;
    if (const auto& read = m_table.model()->units()) {
        units.reserve(read->units.size());
        for (const core::ModUnit& unit : read->units)
            units.push_back(unit.path);
    }
    // Weapon files are listed afresh at each search, the folder path handed over in the file
    // system's encoding.
    const core::FileListing weapons = core::listFilesBelow(QFile::encodeName(m_folder).toStdString(), ".tdf");
    m_found = core::searchFiles(units, weapons.files, *m_search);
    showResults();
    return true;
}

void FindInMod::showResults() {
    m_results->clear();
    const QDir mod(m_folder);
    QList<QTreeWidgetItem*> files;
    std::size_t listed = 0;
    // At most kMostPlacesListed line rows are built across all files; listed counts them, and the
    // check before each file stops adding files once the cap is reached.
    for (const core::FileHits& file : m_found.files) {
        if (listed >= kMostPlacesListed)
            break;
        const QString path = QFile::decodeName(QByteArray::fromStdString(file.path));
        auto* fileItem = new QTreeWidgetItem(
            {QDir::toNativeSeparators(mod.relativeFilePath(path)),
             file.hits.size() == 1 ? tr("1 place") : tr("%1 places").arg(file.hits.size())});
        fileItem->setData(0, kPathRole, path);
        fileItem->setData(0, kLineRole, 0);
        for (const core::SearchHit& hit : file.hits) {
            // The post-increment counts the hit that breaks the loop too, which leaves listed one
            // above the cap; e.g. 5001 hits in one file end with listed at 5001, so the status
            // says only the first are listed, while exactly 5000 end at 5000 and say nothing.
            if (listed++ >= kMostPlacesListed)
                break;
            QString text = fromU16(hit.lineText).trimmed();
            if (!hit.weapon.empty())
                text += QStringLiteral("   [%1]").arg(fromU16(hit.weapon));
            auto* line = new QTreeWidgetItem(fileItem, {QString::number(hit.line), text});
            line->setData(0, kPathRole, path);
            line->setData(0, kLineRole, qulonglong(hit.line));
        }
        files << fileItem;
    }
    m_results->addTopLevelItems(files);
    m_results->expandAll();
    m_results->resizeColumnToContents(0);
    // The counts are of everything found, not of the rows built, so they stay right when the list
    // is capped.
    QString status = m_found.hitCount == 1 ? tr("1 place") : tr("%1 places").arg(m_found.hitCount);
    status += m_found.files.size() == 1 ? tr(" in 1 file") : tr(" in %1 files").arg(m_found.files.size());
    if (listed > kMostPlacesListed)
        status += tr("; the first %1 are listed").arg(kMostPlacesListed);
    if (!m_found.unreadable.empty())
        status += tr("; %1 could not be read").arg(m_found.unreadable.size());
    m_status->setText(status);
    m_replace->setEnabled(m_found.hitCount > 0);
}

// With no parsed search the empty plan makes confirmReplace say that nothing would change.
ReplacePlan FindInMod::planReplace(const QString& replacement) const {
    if (!m_search)
        return {};
    // The plan covers every place in m_found, not only the rows listed.
    return mod::planReplace(*m_search, m_found, *m_table.model(), *m_table.weaponModel(), replacement);
}

void FindInMod::applyReplace(const ReplacePlan& plan) {
    // The step is named from the search box's and replace box's current texts; a non-empty error
    // is shown in place of the count.
    const QString error =
        mod::applyReplace(plan, *m_table.model(), *m_table.weaponModel(),
                          tr("Replace %1 with %2").arg(m_searchBox->text().trimmed(), m_replaceBox->text()));
    if (!error.isEmpty()) {
        m_status->setText(error);
        return;
    }
    // The changes sit in the table's models as one undoable step until Save All writes them.
    const std::size_t count = plan.changes.size();
    m_status->setText((count == 1 ? tr("1 place replaced") : tr("%1 places replaced").arg(count)) +
                      tr("; File > Save All in the field table writes them"));
}

// The plan is made from the replace box's text when the button is pressed; an empty plan never
// opens the question.
void FindInMod::confirmReplace() {
    const ReplacePlan plan = planReplace(m_replaceBox->text());
    if (plan.changes.empty()) {
        m_status->setText(tr("Nothing would change"));
        return;
    }
    QMessageBox ask(QMessageBox::Question, tr("Replace in Mod"),
                    plan.changes.size() == 1 ? tr("Replace 1 value?")
                                             : tr("Replace %1 values?").arg(plan.changes.size()),
                    QMessageBox::Yes | QMessageBox::Cancel, this);
    // Cancel is the default, so Return alone does not replace; the detailed text lists each change
    // with paths relative to the mod folder.
    ask.setDefaultButton(QMessageBox::Cancel);
    ask.setInformativeText(tr("Each is one line changed when Save All writes it; Undo takes them all back."));
    ask.setDetailedText(describePlan(plan, m_folder));
    if (ask.exec() == QMessageBox::Yes)
        applyReplace(plan);
}

void FindInMod::activate(QTreeWidgetItem* item) {
    if (item == nullptr)
        return;
    const int line = item->data(0, kLineRole).toInt();
    emit resultActivated(item->data(0, kPathRole).toString(), std::max(line, 1));
}

bool FindInMod::eventFilter(QObject* watched, QEvent* event) {
    // Return and Enter on the tree activate its current item and are consumed, so the tree itself
    // never acts on them; everything else goes on to the base class.
    if (watched == m_results && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            activate(m_results->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString FindInMod::statusText() const {
    return m_status->text();
}

} // namespace nirb::mod
