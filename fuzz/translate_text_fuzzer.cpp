// Fuzzes translate_text on arbitrary bytes: the first byte sets the trace
// switches, the rest is the text. Besides the sanitizers it checks that
// - no byte from 128 to 255 of the text is lost when the text holds no
//   directive: the rules only copy such bytes, and the accent composition
//   and the caret rule only consume ASCII;
// - the output holds no NUL;
// - a text without letters, accent markers and directives comes back as it
//   was, but for its trailing white space, when no trace switch is on;
// - the same text translated again from the same state, by the scanner's
//   reference walk (lex's semantics without any shortcut: no jumps over
//   runs, no length filters, no set-rule or span shortcut), comes out the
//   same: the shortcuts change nothing, and nothing of one scan (a scanner
//   stop in particular) leaks into the next.
// Texts with a long run of letters are passed over (has_slow_letter_run).
#include <array>
#include <cstring>

#include "fuzz_support.h"
#include "scanner.h"

namespace {

using ByteCounts = std::array<size_t, 256>;

ByteCounts count_bytes(std::string_view text) {
    ByteCounts counts{};
    for (const char c : text) ++counts[static_cast<unsigned char>(c)];
    return counts;
}

std::string translate_from(uint8_t trace_bits, bool reference_walk, const std::string& input, TranslationOutcome& outcome) {
    reset_engine_state(trace_bits);
    std::string text = input;
    outcome = translate_text_by(text, reference_walk ? yylex_reference : yylex);
    return text;
}

void check_high_bytes_kept(std::string_view input, std::string_view output) {
    const auto before = count_bytes(input);
    const auto after = count_bytes(output);
    for (int b = 128; b < 256; ++b) {
        FUZZ_REQUIRE(after[b] >= before[b], "byte 0x%02X: %zu in the text, %zu in the output\ntext:   %s\noutput: %s",
                     b, before[b], after[b], printable(input).c_str(), printable(output).c_str());
    }
}

// No rule changes such a text: only letters are rewritten, ' ^ ` are
// doubled and the accent composition drops markers.
bool passes_unchanged(std::string_view text) {
    for (const char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return false;
    }
    return text.find_first_of("'^`:~") == std::string_view::npos && text.find("#%") == std::string_view::npos;
}

std::string without_trailing_white_space(std::string_view text) {
    const auto end = text.find_last_not_of(" \t\n\v\f\r");
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    install_fuzz_user_words();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t trace_bits = data[0];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view text(input.c_str());  // the engine reads up to the first NUL
    if (has_slow_letter_run(text)) return -1;

    TranslationOutcome outcome;
    const auto output = translate_from(trace_bits, false, input, outcome);
    FUZZ_REQUIRE(output.find('\0') == std::string::npos, "NUL in the output of %s", printable(text).c_str());
    if (text.find("#%") == std::string_view::npos) check_high_bytes_kept(text, output);
    if (!any_trace_on() && passes_unchanged(text)) {
        FUZZ_REQUIRE(output == without_trailing_white_space(text), "changed\ntext:   %s\noutput: %s",
                     printable(text).c_str(), printable(output).c_str());
    }

    TranslationOutcome again_outcome;
    const auto again = translate_from(trace_bits, true, input, again_outcome);
    FUZZ_REQUIRE(again == output && again_outcome == outcome,
                 "the reference walk's translation differs\ntext:   %s\nfirst:  %s\nreference: %s", printable(text).c_str(),
                 printable(output).c_str(), printable(again).c_str());
    return 0;
}
