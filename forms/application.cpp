#include "forms/application.h"

#include "forms/form.h"

#include <QWidget>

#include <new>

namespace nirb::forms {

namespace {

// The window an event's receiver belongs to, or the last window loaded when it belongs to none of ours.
Form* windowOf(QObject* receiver) {
    for (QObject* object = receiver; object != nullptr; object = object->parent()) {
        if (auto* form = qobject_cast<Form*>(object))
            return form;
    }
    const std::vector<Form*>& loaded = Form::loadedForms();
    return loaded.empty() ? nullptr : loaded.back();
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        if (Form* form = windowOf(receiver))
            form->reportOutOfMemory();
        return false;
    }
}

} // namespace nirb::forms
