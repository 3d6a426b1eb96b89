#include "editor_fixture.h"

#include "bench_inputs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace nirb::bench {

namespace {
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
} // namespace

namespace {
std::unique_ptr<EditorFixture>& fixtureSlot() {
    static std::unique_ptr<EditorFixture> fixture;
    return fixture;
}
} // namespace

EditorFixture& EditorFixture::instance() {
    if (!fixtureSlot())
        fixtureSlot().reset(new EditorFixture);
    return *fixtureSlot();
}

void EditorFixture::shutdown() {
    fixtureSlot().reset();
}

EditorFixture::EditorFixture() {
    QDir::setCurrent(m_dir.path());
    writeFile(QStringLiteral("nirb.cfg"), makeCatalog(118, 445));
    writeFile(QStringLiteral("land unit.cfg"), makeUnitFile(64, 20));
    m_window = std::make_unique<shell::MainWindow>(m_services.services);
    m_window->showForm();
    QCoreApplication::processEvents();
}

QString EditorFixture::writeUnit(const QString& name, int rows, int choiceEvery) const {
    return writeFile(name, makeUnitFile(rows, choiceEvery));
}

QString EditorFixture::writeFile(const QString& name, const QByteArray& bytes) const {
    const QString path = m_dir.filePath(name);
    writeBytes(path, bytes);
    return path;
}

void EditorFixture::open(const QString& path) {
    if (!m_window->editor().document().loadUnitFile(path, QStringLiteral("unit.fbi")))
        qFatal("cannot open %s: %s", qPrintable(path), qPrintable(m_services.lastMessage));
    QCoreApplication::processEvents();
}

void EditorFixture::newLand() {
    m_window->editor().newLand();
    QCoreApplication::processEvents();
}

} // namespace nirb::bench
