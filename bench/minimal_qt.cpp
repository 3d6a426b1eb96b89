// The yardstick for start-up: the least a Qt Widgets program does to show one empty main window. With
// --text the window shows one line of text, which shows what text alone costs a Qt program at start-up.
#include "ready_mark.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstring>

int main(int argc, char** argv) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QMainWindow window;
    if (withText)
        window.setCentralWidget(new QLabel(QStringLiteral("Unit field editor")));
    window.show();
    QTimer::singleShot(0, &app, [&app] {
        QTimer::singleShot(0, &app, [&app] {
            nirb::bench::reportReady();
            app.exit(0);
        });
    });
    return QApplication::exec();
}
