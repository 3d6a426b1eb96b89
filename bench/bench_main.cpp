// Benchmarks of the parsers and of the editor on the offscreen platform. With --first-open the program
// instead times the first open of a typical unit after start-up, prints it in milliseconds and ends.
#include "editor_fixture.h"
#include "forms/forms_style.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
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
