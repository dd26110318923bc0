// Helpers shared by the editor's tests: a fresh configuration folder per
// test, a recorder that answers message boxes and file prompts, and small
// file utilities.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>

#include "user_prompts.h"

// A temporary folder that is also $XDG_CONFIG_HOME while the object lives.
class ConfigFixture {
public:
    ConfigFixture() { qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8()); }
    ~ConfigFixture() { qunsetenv("XDG_CONFIG_HOME"); }

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString wordFile() const { return dir_.filePath(QStringLiteral("rarideve/Rarideve.ini")); }

private:
    QTemporaryDir dir_;
};

// Answers every prompt from queues (Cancel and no file name when they run
// dry) and keeps what was asked.
class PromptRecorder {
public:
    PromptRecorder() {
        UserPrompts::setResponder({[this](const Prompt& prompt) {
                                       prompts.append(prompt);
                                       return take(answers, Answer::Cancel);
                                   },
                                   [this](FileNamePrompt kind, const QString&) {
                                       file_prompts.append(kind);
                                       return take(file_names, QString());
                                   }});
    }
    ~PromptRecorder() { UserPrompts::clearResponder(); }

    QStringList texts() const {
        QStringList all;
        for (const auto& prompt : prompts)
            all.append(prompt.text);
        return all;
    }

    QList<Prompt> prompts;
    QList<FileNamePrompt> file_prompts;
    std::deque<Answer> answers;
    std::deque<QString> file_names;

private:
    template <class T>
    static T take(std::deque<T>& queue, T fallback) {
        if (queue.empty())
            return fallback;
        T next = queue.front();
        queue.pop_front();
        return next;
    }
};

inline void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray read_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
