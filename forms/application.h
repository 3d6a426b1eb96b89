#pragma once

#include <QApplication>

namespace nirb::forms {

// The program's application object. Qt allocates on its own while it delivers an event (a key's text, a
// paint, a focus change) before and after the program's command runs: running out of memory there ends
// that event, with the window's message (see Form::runCommand), instead of the program. Qt's event loop
// is not made to pass exceptions on, so none may reach it.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace nirb::forms
