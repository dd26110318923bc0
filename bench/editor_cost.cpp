// What the editor adds to the engine's time on 1 MiB of Dutch prose: the
// Spelling command (the view's whole text through the bridge and back into
// the view) and opening the file from disk as File Aupe does (read, decode,
// translate, show), each against translate_text on the same text plus one
// QPlainTextEdit::setPlainText. Prints the best of five runs of each, and
// what decoding alone takes. Run with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench_text.h"
#include "document_format.h"
#include "rarideve_doc.h"
#include "text_view.h"
#include "translate.h"
#include "translation.h"
#include "user_prompts.h"

namespace {

double best_of_five(const std::function<void()>& prepare, const std::function<void()>& run) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        run();
        QCoreApplication::processEvents();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Whole lines of the prose, repeated, up to the editor's largest file.
std::string mebibyte_of_prose() {
    const std::string prose = load_bench_text();
    std::string text;
    for (size_t at = 0; text.size() < TextView::kMaxFileBytes;) {
        const size_t end = std::min(prose.find('\n', at) + 1, prose.size());
        if (text.size() + (end - at) > TextView::kMaxFileBytes) break;
        text.append(prose, at, end - at);
        at = end == prose.size() ? 0 : end;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string utf8 = mebibyte_of_prose();
    const QString text = QString::fromStdString(utf8);
    TextView view;
    UserPrompts prompts;  // the text is far from the scanner's limits: nothing to say
    view.resize(800, 600);
    view.show();

    std::string bytes;
    const double engine = best_of_five([&] { bytes = *encode_windows_1252(decode_utf8(utf8)); },
                                       [&] { (void)translate_text(bytes); });
    const double set_text = best_of_five([&] { view.setPlainText({}); }, [&] { view.setPlainText(text); });
    const double spelling = best_of_five([&] { view.setPlainText(text); },
                                         [&] { view.setWholeText(translated(view.wholeText(), prompts, &view)); });
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("prose.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(utf8.data(), qint64(utf8.size())) != qint64(utf8.size())) {
        std::fprintf(stderr, "editor_cost: cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();
    const QByteArray file_bytes(utf8.data(), qsizetype(utf8.size()));
    DecodedDocument decoded;
    const double decoding = best_of_five([] {}, [&] { decoded = decode_document(file_bytes); });
    CRarideveDoc document(prompts);
    document.attachView(&view);
    const double opening = best_of_five([&] { view.setPlainText({}); }, [&] {
        if (!document.open(path))
            std::exit(1);
    });
    const double base = engine + set_text;
    std::printf("%zu bytes of Dutch prose\n", utf8.size());
    std::printf("translate_text %.3f s, setPlainText %.3f s: together %.3f s\n", engine, set_text, base);
    std::printf("Spelling (F5) %.3f s: %.2fx of that\n", spelling, spelling / base);
    std::printf("opening       %.3f s: %.2fx of that (decoding %.3f s of it)\n", opening, opening / base, decoding);
    return 0;
}
