#pragma once

#include "forms/caption_metrics.h"
#include "forms/control.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <memory>

namespace nirb::forms {

// A caption that sizes itself to its text.
class Label : public Control {
public:
    Label(Form& form, Control* container, const QString& caption);
    // A label in its own font from the start: the caption is measured once, in the font it is shown in.
    Label(Form& form, Control* container, const QString& caption, const QFont& font);
    // A new member of a control array, made like model (hidden, at its place) in storage of sizeof(Label).
    static Label* createLike(const Label& model, void* storage);

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    void setFont(const QFont& font);
    const QFont& font() const { return m_metrics->font(); }
    void setColour(const QColor& colour);
    void setAlignRight(bool right);
    // The width in twips that caption would give this label.
    float captionWidth(QStringView caption) const;
    // Cuts a caption wider than width twips to that width, ending it with "…", and shows the whole
    // caption in the label's tooltip then; 0: the label takes its caption's width, as it does at first.
    void setMaxWidth(float width);
    // Whether the caption is cut.
    bool isCut() const { return m_cut; }
    // A label that acts as a link: a pointing hand over it, and onClick runs on a click.
    void setOnClick(std::function<void()> onClick);

protected:
    QWidget* makeWidget(QWidget* parent) const override;
    void bindWidget(QWidget* widget) override;

private:
    Label(Form& form, Control* container, const QString& caption,
          std::shared_ptr<const CaptionMetrics> metrics);
    void sizeToCaption();
    void applyColour();
    // The text the widget shows: the caption, or the caption cut to the label's width.
    QString shownText() const;

    // What few labels have (the About box's links and coloured captions), kept apart so that the labels
    // of tens of thousands of rows do not each carry it.
    struct Look {
        QColor colour;
        bool alignRight = false;
        std::function<void()> onClick;
    };
    Look& look();

    QString m_caption;
    std::shared_ptr<const CaptionMetrics> m_metrics; // shared by the labels of one font
    std::unique_ptr<Look> m_look;
    float m_maxWidth = 0; // twips; 0: none
    bool m_cut = false;
};

} // namespace nirb::forms
