// The one place where the editor calls the engine.
#include "translation.h"

#include <algorithm>
#include <cstdio>

#include "user_prompts.h"

namespace {

// QString::fromStdU32String with a copy of its own: Qt's general decoder
// takes about as long as the engine does on the same text. What the bridge
// gives back holds the text's own code points and Windows-1252 characters,
// but an invalid one still becomes U+FFFD, as Qt's would.
bool needs_pair(char32_t c) { return c > 0xFFFF && c <= 0x10FFFF; }

QString from_code_points(const std::u32string& text) {
    const auto pairs = std::count_if(text.begin(), text.end(), needs_pair);
    QString out(static_cast<qsizetype>(text.size()) + pairs, Qt::Uninitialized);
    QChar* at = out.data();
    for (const char32_t c : text) {
        if (needs_pair(c)) {
            *at++ = QChar(QChar::highSurrogate(c));
            *at++ = QChar(QChar::lowSurrogate(c));
        } else {
            *at++ = c > 0xFFFF || QChar::isSurrogate(c) ? QChar(QChar::ReplacementCharacter) : QChar(static_cast<char16_t>(c));
        }
    }
    return out;
}

}  // namespace

QString translated(const QString& text, UserPrompts& prompts, QWidget* parent) {
    std::u32string work = text.toStdU32String();
    if (translate_unicode(work) == TranslationOutcome::ScannerLimit) {
        std::fprintf(stderr, "%s\n", last_scanner_message());  // the scanner's own words, as it always gave them
        prompts.message(parent, PromptKind::Warning,
                        QStringLiteral("The translation stopped at a word or line too long for the "
                                       "scanner.\nThe rest of the text is kept as it was."));
    }
    TraceFlagsWatch::instance().look();
    return from_code_points(work);
}

TraceFlagsWatch& TraceFlagsWatch::instance() {
    static TraceFlagsWatch watch;
    return watch;
}

void TraceFlagsWatch::look() {
    const TraceFlags now = trace_flags();
    if (now == flags_)
        return;
    flags_ = now;
    emit changed(now);
}
