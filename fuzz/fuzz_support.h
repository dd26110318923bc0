// What the fuzz targets share: a failed property ends the run with a message
// (libFuzzer then saves the input), and the engine's program-wide state is
// put into a known state before each input, so that a finding reproduces
// from its input file alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "translate.h"
#include "pipeline.h"
#include "translation_state.h"

#define FUZZ_REQUIRE(condition, ...)                                              \
    do {                                                                          \
        if (!(condition)) {                                                       \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                               \
            std::fprintf(stderr, __VA_ARGS__);                                    \
            std::fputc('\n', stderr);                                             \
            std::abort();                                                         \
        }                                                                         \
    } while (false)

// A few user pairs, so that user words (accent notation and Latin-1 letters
// in the replacement) take part in every fuzzed translation.
inline void install_fuzz_user_words() {
    static const UserPairList pairs = std::make_shared<const std::vector<UserPair>>(std::vector<UserPair>{
        {"fuzz", "f^ahs", false},
        {"wereld", "w\xE8reld", false},
        {"heid", "h'eit", true},
        {"oo", "^o:o", true},
    });
    set_user_word_source([] { return pairs; });
}

// The state a translation inherits from the one before it, as at program
// start with the fuzzers' user words, except for the three trace switches,
// which the low three bits of `trace_bits` set (rules, lines, syllables).
inline void reset_engine_state(uint8_t trace_bits) {
    reset_translation_state();
    install_fuzz_user_words();
    auto& s = translation_state;
    s.trace_rules = trace_bits & 1;
    s.trace_lines = (trace_bits >> 1) & 1;
    s.trace_syllables = (trace_bits >> 2) & 1;
}

inline bool any_trace_on() {
    const auto& s = translation_state;
    return s.trace_rules || s.trace_lines || s.trace_syllables;
}


// Whether the text holds a run of letters long enough to make the scanner
// crawl without reaching its 8192-character match limit: at each letter of
// a run the part-word rule is offered every prefix of the rest of the run,
// longest first, so the time grows faster than the square of the run's
// length (a second and a half for 8000 letters without sanitizers). Such inputs
// only slow the fuzzer down; a run of 8192 letters or more stops the scan
// at once and stays in.
inline bool has_slow_letter_run(std::string_view text) {
    constexpr size_t kFastRun = 256;
    constexpr size_t kMatchLimit = 8192;
    size_t run = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\0';
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            ++run;
        } else {
            if (run > kFastRun && run < kMatchLimit) return true;
            run = 0;
        }
    }
    return false;
}

// Printable form of a byte string for failure messages: at most `limit`
// bytes, other than printable ASCII as \xNN.
inline std::string printable(std::string_view bytes, size_t limit = 200) {
    std::string out;
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (bytes.size() > limit) out += "...";
    return out;
}
