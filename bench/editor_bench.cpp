#include "bench_inputs.h"
#include "core/unit_checker.h"
#include "core/whole_file.h"
#include "editor/mod_weapons_cache.h"
#include "editor_fixture.h"
#include "pass_times.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using nirb::bench::EditorFixture;
using nirb::bench::PassTimes;

// A typical unit: 128 rows of which 7 are weapon, explode or self-destruct rows, lists of 445 names.
constexpr int kTypicalRows = 128;
constexpr int kTypicalChoiceEvery = 18;

void BM_TypicalUnitWarmOpen(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    const QString path = editor.writeUnit("typical.fbi", kTypicalRows, kTypicalChoiceEvery);
    editor.open(path); // warm up
    PassTimes times(state);
    for (auto _ : state)
        times.time([&] { editor.open(path); });
}
BENCHMARK(BM_TypicalUnitWarmOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(401);

// The typical unit opened while the window holds a catalog of a million fields, among them every field of
// the unit. The run script keeps this benchmark in a process of its own: the catalog takes hundreds of
// megabytes, which would count in the editor's peak memory.
void BM_TypicalUnitOpenWithMillionEntryCatalog(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    nirb::core::Catalog large;
    const QByteArray text = nirb::bench::makeCatalog(1000000, 445);
    nirb::core::parseCatalogBytes(std::string_view(text.constData(), std::size_t(text.size())), large);
    large.loaded = true;
    std::swap(editor.window().editor().catalog(), large);
    editor.window().editor().problems().catalogLoaded(); // the checks look at the catalog in place
    const QString path = editor.writeUnit("typical.fbi", kTypicalRows, kTypicalChoiceEvery);
    editor.open(path); // warm up
    {
        PassTimes times(state);
        for (auto _ : state)
            times.time([&] { editor.open(path); });
    }
    std::swap(editor.window().editor().catalog(), large);
    editor.window().editor().problems().catalogLoaded();
}
BENCHMARK(BM_TypicalUnitOpenWithMillionEntryCatalog)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(101);

// The largest units: 1 row in 20 a choice row. The sizes take turns, round after round (in rising order
// and then falling), so that a machine that gets busier or quieter while the benchmark runs moves every
// size alike, and the cost of a further row, taken between sizes, stays a property of the editor. Each
// timed open replaces a unit of the same size, opened just before and not timed.
// Sizes close enough together that a straight line through each half of the range rests on four points:
// the growth figure then follows the growth, not one noisy size.
constexpr int kUnitSizes[] = {1000, 2000, 4000, 8000, 16000, 24000, 32766};

void BM_LargeUnitOpen(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    std::vector<QString> paths;
    std::vector<std::unique_ptr<PassTimes>> times;
    for (const int rows : kUnitSizes) {
        paths.push_back(editor.writeUnit(QStringLiteral("large%1.fbi").arg(rows), rows, 20));
        times.push_back(std::make_unique<PassTimes>(state, QStringLiteral("median_ms_%1").arg(rows)));
    }
    bool rising = true;
    for (auto _ : state) {
        for (std::size_t turn = 0; turn < paths.size(); ++turn) {
            const std::size_t k = rising ? turn : paths.size() - 1 - turn;
            state.PauseTiming();
            editor.open(paths[k]);
            state.ResumeTiming();
            times[k]->time([&] { editor.open(paths[k]); });
        }
        rising = !rising;
    }
    times.clear(); // the medians go to the counters
    state.counters["peak_MB"] = nirb::bench::peakResidentMegabytes();
}
BENCHMARK(BM_LargeUnitOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

void BM_ReplaceLargestByNewLand(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    const QString path = editor.writeUnit(QStringLiteral("large32766.fbi"), 32766, 20);
    PassTimes times(state);
    for (auto _ : state) {
        state.PauseTiming();
        editor.open(path);
        state.ResumeTiming();
        times.time([&] { editor.newLand(); });
    }
    state.counters["peak_MB"] = nirb::bench::peakResidentMegabytes();
}
BENCHMARK(BM_ReplaceLargestByNewLand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

// The largest unit as modders keep it, comments between its rows: opened, then saved after one edit each
// time, which writes its own text back with that one value replaced. The save waits for the disk to hold
// the new file before it takes the old one's place, and on a shared virtual disk that wait alone moves by
// tens of milliseconds; the editor's own work is measured by saving into a memory file system, the whole save
// on the working folder's disk beside it.
void BM_SaveInPlaceLargest(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    const QString path =
        editor.writeFile(QStringLiteral("commented.fbi"), nirb::bench::makeCommentedUnitFile(32766, 20));
    PassTimes opens(state, QStringLiteral("open_median_ms"));
    for (int k = 0; k < 9; ++k)
        opens.time([&] { editor.open(path); });
    int edit = 0;
    const auto editAndSave = [&](PassTimes& times) {
        editor.window().editor().rows().valueBox(16000).setText(QString::number(++edit));
        times.time([&] {
            if (!editor.window().editor().document().saveUnitFile())
                qFatal("the save failed");
        });
    };
    PassTimes onDisk(state, QStringLiteral("disk_median_ms"));
    for (int k = 0; k < 9; ++k)
        editAndSave(onDisk);
    QTemporaryDir inMemory(QStringLiteral("/dev/shm/nirb-bench-XXXXXX"));
    if (!inMemory.isValid() ||
        !editor.window().editor().document().saveAs(inMemory.filePath(QStringLiteral("unit.fbi"))))
        qFatal("no folder in /dev/shm to save into");
    PassTimes saves(state);
    for (auto _ : state) // each pass is timed on its own, the edit before it left out
        editAndSave(saves);
    state.counters["input_bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_SaveInPlaceLargest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(31);
// Typing a character into a row of the largest unit and undoing it, each timed on its own with the events
// that follow it: the history works on the one row's value, whatever the size of the unit.
void BM_TypeAndUndoInLargestUnit(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    editor.open(editor.writeUnit(QStringLiteral("large32766.fbi"), 32766, 20));
    nirb::shell::MainWindow& window = editor.window();
    const int row = 16000; // a plain row half way down
    const QString value = window.editor().rows().value(row);
    window.editor().navigator().goToRow(row, false);
    QCoreApplication::processEvents();
    QWidget* edit = window.editor().rows().valueControl(row).widget();
    bool allRecorded = true;
    PassTimes typing(state, QStringLiteral("type_median_ms"));
    PassTimes undoing(state, QStringLiteral("undo_median_ms"));
    for (auto _ : state) {
        typing.time([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(edit, &release);
            QCoreApplication::processEvents();
        });
        // The edit box's cursor stands at the start of the value, where the character goes.
        allRecorded = allRecorded && window.editor().rows().value(row) == QLatin1Char('x') + value &&
                      window.editor().history().canUndo();
        undoing.time([&] {
            window.editor().history().undo();
            QCoreApplication::processEvents();
        });
    }
    if (!allRecorded || window.editor().rows().value(row) != value || window.editor().history().canUndo())
        state.SkipWithError("a character typed was not recorded or not undone");
}
BENCHMARK(BM_TypeAndUndoInLargestUnit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(201);

// Page Down in the largest unit, each press timed on its own with the events that follow it: the focus
// moves by the rows in view less one, whatever the size of the unit, and changes no value.
void BM_PageDownInLargestUnit(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    editor.open(editor.writeUnit(QStringLiteral("large32766.fbi"), 32766, 20));
    nirb::shell::MainWindow& window = editor.window();
    window.activateWindow();
    const int page = std::max(1, window.editor().layout().rowsInView() - 1);
    const int last = window.editor().rows().rowCount() - 1;
    window.editor().navigator().goToRow(0, true);
    QCoreApplication::processEvents();
    bool allMoved = true;
    PassTimes passes(state);
    for (auto _ : state) {
        const int from = window.editor().navigator().currentRow();
        passes.time([&] {
            QWidget* focus = window.editor().rows().valueControl(from).widget();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QApplication::sendEvent(focus, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
            QApplication::sendEvent(focus, &release);
            QCoreApplication::processEvents();
        });
        allMoved = allMoved && window.editor().navigator().currentRow() == std::min(last, from + page);
        if (window.editor().navigator().currentRow() == last) {
            window.editor().navigator().goToRow(0, true);
            QCoreApplication::processEvents();
        }
    }
    if (!allMoved || window.editor().document().isChanged())
        state.SkipWithError("Page Down did not move by a page, or changed a value");
}
BENCHMARK(BM_PageDownInLargestUnit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(201);
// Adding a field after a row half way down and removing it again, each timed on its own with the events
// that follow it: the rows from there on move their texts through the controls, and the layout moves
// only what that changes. Each pass adds and then removes, so the unit stays the same size.
void addAndRemoveField(benchmark::State& state, int rows, int choiceEvery) {
    EditorFixture& editor = EditorFixture::instance();
    editor.open(editor.writeUnit(QStringLiteral("addremove%1.fbi").arg(rows), rows, choiceEvery));
    nirb::editor::UnitEditor& unitEditor = editor.window().editor();
    const int row = rows / 2;
    bool allDone = true;
    PassTimes adding(state, QStringLiteral("add_median_ms"));
    PassTimes removing(state, QStringLiteral("remove_median_ms"));
    for (auto _ : state) {
        unitEditor.navigator().goToRow(row, false);
        QCoreApplication::processEvents();
        adding.time([&] {
            allDone = unitEditor.addFieldNamed(QStringLiteral("BenchField")) && allDone;
            QCoreApplication::processEvents();
        });
        allDone = allDone && unitEditor.rows().rowCount() == rows + 1 &&
                  unitEditor.navigator().currentRow() == row + 1;
        removing.time([&] {
            unitEditor.removeField();
            QCoreApplication::processEvents();
        });
        allDone = allDone && unitEditor.rows().rowCount() == rows;
    }
    if (!allDone)
        state.SkipWithError("a field was not added or not removed");
}

void BM_AddRemoveFieldTypical(benchmark::State& state) {
    addAndRemoveField(state, kTypicalRows, kTypicalChoiceEvery);
}
BENCHMARK(BM_AddRemoveFieldTypical)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(201);

void BM_AddRemoveFieldLargest(benchmark::State& state) {
    addAndRemoveField(state, 32765, 20); // one below the most, so that the field can be added
}
BENCHMARK(BM_AddRemoveFieldLargest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(41);

// What the history of a thousand edits, each a step of its own, adds to the heap.
void BM_HistoryOfAThousandEdits(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    const QString path = editor.writeUnit(QStringLiteral("typical.fbi"), kTypicalRows, kTypicalChoiceEvery);
    nirb::shell::MainWindow& window = editor.window();
    constexpr int kEdits = 1000;
    std::vector<double> kilobytes;
    for (auto _ : state) {
        editor.open(path); // an empty history
        const auto before = std::ptrdiff_t(mallinfo2().uordblks);
        for (int i = 0; i < kEdits; ++i) {
            // As an edit box reports the user's typing: the value changed, then the step recorded.
            const int k = i % kTypicalRows;
            const QString old = window.editor().rows().value(k);
            window.editor().rows().setValue(k, old + QLatin1Char('x'));
            window.editor().history().record({k, old, nirb::forms::EditKind::Typed});
            window.editor().history().endTyping();
        }
        kilobytes.push_back(double(std::ptrdiff_t(mallinfo2().uordblks) - before) / 1024.0);
        if (window.editor().history().count() != kEdits)
            state.SkipWithError("the edits did not make a thousand steps");
    }
    std::sort(kilobytes.begin(), kilobytes.end());
    state.counters["history_kB"] = kilobytes[kilobytes.size() / 2];
}
BENCHMARK(BM_HistoryOfAThousandEdits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

// The window's checks of the largest unit, against the shipped catalog, which lacks nearly every name of the
// unit, so that each one is searched for a likely intended name. Each benchmark times the core's own work on
// the same unit beside the window's, so that what the window adds (reading the rows out of the controls,
// tooltips, marks, the count) is the difference of two figures taken in one run.
class ShippedCatalogInWindow {
public:
    explicit ShippedCatalogInWindow(EditorFixture& editor)
        : m_editor(editor), m_catalog(nirb::bench::shippedCatalog()) {
        swap();
    }
    ~ShippedCatalogInWindow() { swap(); }
    const nirb::core::Catalog& catalog() const { return m_editor.window().editor().catalog(); }

private:
    void swap() {
        std::swap(m_editor.window().editor().catalog(), m_catalog);
        m_editor.window().editor().problems().catalogLoaded();
    }
    EditorFixture& m_editor;
    nirb::core::Catalog m_catalog;
};

// The largest unit open in the window against the shipped catalog, and the same unit as the reader gives
// it to the core's checker.
struct CheckedLargestUnit {
    explicit CheckedLargestUnit(EditorFixture& editor)
        : shipped(editor), bytes(nirb::bench::makeUnitFile(32766, 10)),
          unit(nirb::core::readUnitBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())))),
          window(editor.window().editor()) {
        editor.open(editor.writeFile(QStringLiteral("large-checked.fbi"), bytes));
    }
    ShippedCatalogInWindow shipped;
    const QByteArray bytes;
    const nirb::core::UnitFileContent unit;
    nirb::editor::UnitEditor& window;
};

void BM_WindowCheckLargestUnit(benchmark::State& state) {
    CheckedLargestUnit large(EditorFixture::instance());
    const ShippedCatalogInWindow& shipped = large.shipped;
    nirb::editor::UnitEditor& window = large.window;
    const nirb::core::UnitFileContent& unit = large.unit;
    PassTimes whole(state, QStringLiteral("window_median_ms"));
    PassTimes core(state, QStringLiteral("core_median_ms"));
    for (auto _ : state) {
        // No name searched for before, as when a unit has just been opened.
        window.problems().catalogLoaded();
        whole.time([&] {
            // The unit stands in no mod: no weapons of its own to check against.
            window.problems().checkUnit(window.document().fileOutline(), nullptr, false);
        });
        nirb::core::CheckCatalog prepared(shipped.catalog());
        nirb::core::UnitChecker checker(prepared, nullptr);
        core.time([&] { checker.check(unit); });
    }
}
BENCHMARK(BM_WindowCheckLargestUnit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

// A keystroke in a row of the largest unit: the row's value changes and the window checks that row again.
void BM_WindowRecheckAfterKeystroke(benchmark::State& state) {
    CheckedLargestUnit large(EditorFixture::instance());
    const ShippedCatalogInWindow& shipped = large.shipped;
    nirb::editor::UnitEditor& window = large.window;
    const nirb::core::UnitFileContent& unit = large.unit;
    nirb::core::CheckCatalog prepared(shipped.catalog());
    nirb::core::UnitChecker checker(prepared, nullptr);
    checker.check(unit);
    const int row = 16000;
    const QString value = window.rows().value(row);
    const nirb::core::UnitRow& coreRow = unit.rows[std::size_t(row)];
    PassTimes whole(state, QStringLiteral("window_median_ms"));
    PassTimes core(state, QStringLiteral("core_median_ms"));
    bool longer = false;
    for (auto _ : state) {
        // One character typed, then taken back: the row's value changes at each pass.
        longer = !longer;
        window.rows().setValue(row, longer ? value + QLatin1Char('7') : value);
        whole.time([&] { window.problems().rowChanged(row); });
        const std::u16string coreValue = longer ? coreRow.value + u"7" : coreRow.value;
        core.time([&] { checker.changeRow(std::size_t(row), coreRow.name, coreValue); });
    }
}
BENCHMARK(BM_WindowRecheckAfterKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(401);

// Opening the first unit of a mod of 250 weapon files reads them all, before the window shows the unit's
// problems: each file 8 weapons with their sub-sections, about 4 kB, as real weapon files are.
void BM_ReadModWeapons(benchmark::State& state) {
    QTemporaryDir mod;
    QDir(mod.path()).mkpath(QStringLiteral("units"));
    QDir(mod.path()).mkpath(QStringLiteral("weapons"));
    for (int file = 0; file < 250; ++file) {
        QByteArray text;
        for (int weapon = 0; weapon < 8; ++weapon) {
            text += "[WEAPON_" + QByteArray::number(file) + '_' + QByteArray::number(weapon) + "]\r\n\t{\r\n";
            text += "\tname=A weapon;\r\n\trange=600;\r\n\treloadtime=1.2;\r\n\tweaponvelocity=450;\r\n"
                    "\tareaofeffect=32;\r\n\tsoundstart=lasrfir1;\r\n\texplosiongenerator=custom:laser;\r\n";
            text += "\t[DAMAGE]\r\n\t\t{\r\n\t\tdefault=48;\r\n\t\tcommanders=24;\r\n\t\t}\r\n\t}\r\n";
        }
        QFile out(mod.filePath(QStringLiteral("weapons/w%1.tdf").arg(file)));
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            qFatal("cannot write a weapon file");
    }
    const QString unit = mod.filePath(QStringLiteral("units/tank.fbi"));
    PassTimes times(state);
    for (auto _ : state) {
        nirb::editor::ModWeaponsCache cache; // nothing read yet, as for the first unit of the mod
        std::shared_ptr<const nirb::core::ModWeapons> weapons;
        times.time([&] { weapons = cache.weaponsOf(unit); });
        if (!weapons || weapons->size() != 2000)
            state.SkipWithError("the mod's weapons were not all read");
    }
}
BENCHMARK(BM_ReadModWeapons)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);
