// translate_text and translate_chunks, by yylex or another scan: the word
// tables refreshed, the input and output set up around one scan, and what a
// scanner limit leaves passed on untouched. Also the engine's whole state:
// its one instance, its reset and the scanner's last message.
#include "pipeline.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "scanner.h"
#include "translate.h"
#include "translation_state.h"
#include "word_tables.h"

TranslationState translation_state;

namespace {

// The whole text as one chunk.
class WholeText final : public TextSource {
public:
    explicit WholeText(std::string_view text) : text_(text) {}
    bool next_chunk(const char*& begin, const char*& end) override {
        if (given_) return false;
        given_ = true;
        begin = text_.data();
        end = text_.data() + text_.size();
        return true;
    }

private:
    std::string_view text_;
    bool given_ = false;
};

class StringSink final : public TextSink {
public:
    explicit StringSink(std::string& into) : into_(into) {}
    bool put(const char* bytes, size_t n) override {
        into_.append(bytes, n);
        return true;
    }

private:
    std::string& into_;
};

// After a scanner limit: the failing match and everything after it come
// back untouched.
void pass_unconsumed_rest() {
    auto& s = translation_state;
    const auto rest = scanner_unconsumed_text();
    pass_untrimmed(rest.data(), rest.size());
    do {
        pass_untrimmed(s.input_cursor, static_cast<size_t>(s.input_end - s.input_cursor));
        s.input_cursor = s.input_end;
    } while (next_input_chunk());
}

}  // namespace

TranslationOutcome translate_chunks(TextSource& source, TextSink& sink) { return translate_chunks_by(source, sink, yylex); }

TranslationOutcome translate_chunks_by(TextSource& source, TextSink& sink, ScanFunction scan) {
    translation_state.scanner.stop_message = nullptr;
    refresh_word_tables();
    start_output(sink);
    start_input(&source);

    begin_word_start();
    const bool stopped = scan() == SCAN_STOPPED;

    drain_output();
    translation_state.output_stage.pending_marker = 0;  // a marker that ends the output forms no code
    if (stopped) pass_unconsumed_rest();
    const bool taken = finish_output();
    start_input(nullptr);
    if (!taken) return TranslationOutcome::OutputRefused;
    return stopped ? TranslationOutcome::ScannerLimit : TranslationOutcome::Complete;
}

TranslationOutcome translate_text(std::string& text) { return translate_text_by(text, yylex); }

TranslationOutcome translate_text_by(std::string& text, ScanFunction scan) {
    text.resize(std::strlen(text.c_str()));  // the engine's text ends at its first NUL
    std::string result;
    result.reserve(text.size() + text.size() / 8 + 16);
    WholeText source(text);
    StringSink sink(result);
    translation_state.output.chars.reserve(2 * text.size() + 2);
    const auto outcome = translate_chunks_by(source, sink, scan);
    translation_state.output.chars = ByteBuffer();
    text = std::move(result);
    return outcome;
}

const char* last_scanner_message() {
    const char* message = translation_state.scanner.stop_message;
    return message != nullptr ? message : "";
}

void reset_translation_state() {
    clear_word_tables();
    translation_state = TranslationState{};
    yytext[0] = '\0';
    yyleng = 0;
}
