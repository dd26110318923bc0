// Helpers shared by the editor's tests: a fresh configuration folder per
// test, a recorder that answers message boxes and file prompts, the editor
// started on it, and small file utilities.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <memory>

#include "rarideve_app.h"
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
class PromptRecorder : public UserPrompts {
public:
    Answer answer(QWidget*, const Prompt& prompt) override {
        prompts.append(prompt);
        return take(answers, Answer::Cancel);
    }
    QString fileName(QWidget*, FileNamePrompt kind, const QString& suggested) override {
        file_prompts.append(kind);
        suggestions.append(suggested);
        return take(file_names, QString());
    }

    QStringList texts() const {
        QStringList all;
        for (const auto& prompt : prompts)
            all.append(prompt.text);
        return all;
    }

    QList<Prompt> prompts;
    QList<FileNamePrompt> file_prompts;
    QStringList suggestions;  // what each file prompt suggested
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

// The editor as the command line `info` starts it, with the first splash
// screen and no pause, asking `prompts`; initInstance() is left to the test.
inline std::unique_ptr<CRarideveApp> make_editor(const CommandLineInfo& info, UserPrompts& prompts) {
    auto app = std::make_unique<CRarideveApp>(info);
    app->setStartupHooks({[] { return 0; }, [](std::chrono::milliseconds) {}});
    app->setPrompts(prompts);
    return app;
}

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

// The number of pages of a PDF file, as poppler's pdfinfo reads it; 0 when
// unknown.
inline int pdf_pages(const QString& file) {
    QProcess info;
    info.start(QStandardPaths::findExecutable("pdfinfo"), {file});
    if (!info.waitForFinished(10000))
        return 0;
    const QRegularExpression pages("^Pages:\\s+(\\d+)$", QRegularExpression::MultilineOption);
    return pages.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
}
