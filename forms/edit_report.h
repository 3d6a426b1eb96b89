#pragma once

#include <QString>

#include <functional>

namespace nirb::forms {

// How the user changed the text of an edit box or a choice box: by typing, pasting or cutting, or by
// choosing an entry of the list.
enum class EditKind { Typed, Chosen };
// Runs when the user changed a control's text; before is the text it held until then.
using EditHandler = std::function<void(const QString& before, EditKind kind)>;

} // namespace nirb::forms
