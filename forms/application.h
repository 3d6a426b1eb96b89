#pragma once

#include <QApplication>

namespace nirb::forms {

// The program's application object. Qt allocates on its own while it delivers an event (a key's text, a
// paint, a focus change) before and after the program's command runs: running out of memory there ends
// that event, with the window's message (see Form::runCommand), instead of the program. Qt's event loop
// is not made to pass exceptions on, so none may reach it.
//
// This is the last resort only: what runs out of memory here has passed through Qt's own code, which is
// built without clean-ups for exceptions, and may have left Qt's objects half-changed. The program's own
// work runs as commands (Form::runCommand), whose guards stop it before it reaches Qt's code.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // How many events ran out of memory outside any command of the program and were ended here.
    static long eventsEndedOutOfMemory();
};

} // namespace nirb::forms
