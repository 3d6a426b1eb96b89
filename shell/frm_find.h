#pragma once

#include "forms/form.h"
#include "forms/label.h"
#include "forms/text_box.h"

#include <functional>

namespace nirb::shell {

// The small find box of the main window: a field name, or a part of one, to go to. Return looks for it,
// Escape closes the box; when no field matches the box stays open and says so.
class frmFind : public forms::Form {
    Q_OBJECT
public:
    inline static const QString kNoMatch = QStringLiteral("No field name contains this text.");

    explicit frmFind(forms::Form& mainWindow);

    forms::Label lblFind{*this, nullptr, QStringLiteral("Field name:")};
    forms::TextBox txtFind{*this, nullptr, QString()};
    forms::Label lblNoMatch{*this, nullptr, kNoMatch};

    // Shows the box over the main window with text in it, selected, and the focus there.
    void open(const QString& text);
    // What Return runs with the text; true when a row was found (the box then closes).
    void setOnFind(std::function<bool(const QString&)> onFind) { m_onFind = std::move(onFind); }
    bool showsNoMatch() const { return lblNoMatch.visible(); }

protected:
    void Form_KeyDown(int keyCode, int shift) override;

private:
    forms::Form& m_mainWindow;
    std::function<bool(const QString&)> m_onFind;
};

} // namespace nirb::shell
