// Benchmarks of the parsers and of the editor on the offscreen platform. With --first-open the program
// instead times the first open of a typical unit after start-up, prints it in milliseconds and ends. With
// --catalog-peak KIND it reads a 16 MB catalog of that kind ("lines" of fields, or "semicolons": one line of
// them) and prints how much its address space grew at most, the file's bytes included, in megabytes.
#include "bench_inputs.h"
#include "core/catalog.h"
#include "editor_fixture.h"
#include "forms/forms_style.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

// Run before anything else of the program, so that only the file's bytes and the reading count, as when
// the program reads its catalog.
int catalogPeak(const char* kind) {
    constexpr qsizetype kSize = 16 * 1024 * 1024;
    const double before = nirb::bench::addressSpaceMegabytes();
    QByteArray input;
    if (std::strcmp(kind, "semicolons") == 0) {
        // Made in place: a temporary copy would count in the peak.
        input.reserve(kSize + 16);
        input.append("[UNITINFO]\r\n").append(kSize, ';').append("\r\n");
    } else {
        input = nirb::bench::makeLargeCatalogText(kSize);
    }
    nirb::core::Catalog catalog;
    nirb::core::parseCatalogBytes(std::string_view(input.constData(), std::size_t(input.size())), catalog);
    std::printf("%.1f\n", nirb::bench::peakAddressSpaceMegabytes() - before);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--catalog-peak") == 0)
        return catalogPeak(argv[2]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nirb::forms::installFormsLook(); // as the program does
    if (argc > 1 && std::strcmp(argv[1], "--first-open") == 0) {
        nirb::bench::EditorFixture& editor = nirb::bench::EditorFixture::instance();
        const QString path = editor.writeUnit(QStringLiteral("typical.fbi"), 128, 18);
        QElapsedTimer timer;
        timer.start();
        editor.open(path);
        std::printf("%.3f\n", double(timer.nsecsElapsed()) / 1.0e6);
        nirb::bench::EditorFixture::shutdown();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    nirb::bench::EditorFixture::shutdown();
    return 0;
}
