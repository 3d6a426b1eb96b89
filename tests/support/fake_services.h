#pragma once

#include "forms/services.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>

namespace nirb::test {

// Records every message box instead of showing it, and answers questions from a queue.
class FakeMessages : public forms::MessageBoxService {
public:
    struct Shown {
        QString text;
        QString title;
    };
    std::vector<Shown> shown;
    std::deque<forms::Answer> answers; // answers to questions, in order; Cancel when empty
    std::vector<QString> questions;
    // Answers to questions with answers of their own, by the answer's text; the first answer (the one Esc
    // gives) when none is queued or the one queued is not offered.
    std::deque<QString> choices;

    void show(QWidget*, const QString& text, const QString& title) override {
        shown.push_back({text, title});
    }
    forms::Answer askYesNoCancel(QWidget*, const QString& text, const QString& title) override {
        return ask(text, title, forms::Answer::Cancel);
    }
    // No when no answer is queued, as Esc answers it.
    forms::Answer askYesNo(QWidget*, const QString& text, const QString& title) override {
        return ask(text, title, forms::Answer::No);
    }

    int askChoice(QWidget*, const QString& text, const QString& title, const QStringList& offered) override {
        questions.push_back(text);
        shown.push_back({text, title});
        offers.push_back(offered);
        if (choices.empty())
            return 0;
        const QString choice = choices.front();
        choices.pop_front();
        return std::max(0, int(offered.indexOf(choice)));
    }
    std::vector<QStringList> offers; // the answers each question with answers of its own offered

private:
    forms::Answer ask(const QString& text, const QString& title, forms::Answer whenNoneQueued) {
        questions.push_back(text);
        shown.push_back({text, title});
        if (answers.empty())
            return whenNoneQueued;
        const forms::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Answers file dialogs from a queue of paths ("" for Cancel) and records what each request asked.
class FakeFilePicker : public forms::FilePicker {
public:
    std::deque<QString> choices;
    std::vector<forms::FilePickRequest> requests;

    QString pick(QWidget*, const forms::FilePickRequest& request) override {
        requests.push_back(request);
        if (choices.empty())
            return QString();
        const QString choice = choices.front();
        choices.pop_front();
        return choice;
    }
};

// Settings kept in memory, keyed "application/section/key".
class FakeSettings : public forms::SettingsStore {
public:
    QMap<QString, QString> values;

    QString getSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue) override {
        return values.value(application + '/' + section + '/' + key, defaultValue);
    }
    void saveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value) override {
        values.insert(application + '/' + section + '/' + key, value);
    }
};

// Records what was opened and returns a chosen result.
class FakeShell : public forms::SystemShell {
public:
    int result = 42;
    QStringList opened;
    QWidget* lastOwner = nullptr;

    int open(QWidget* owner, const QString& target) override {
        opened << target;
        lastOwner = owner;
        return result;
    }
};

struct FakeServices {
    FakeMessages messages;
    FakeFilePicker filePicker;
    FakeSettings settings;
    FakeShell shell;
    forms::Services services{messages, filePicker, settings, shell};
};

} // namespace nirb::test
