// Syllable stress model: a guess, from known prefixes, of which syllables of
// a word carry stress, kept as a queue of flags, and the walk over each
// translated piece that counts vowel groups and takes the next flag at the
// start of each. The state itself lives in translation_state.
#pragma once

#include <array>

#include "case_emit.h"
#include "stress_state.h"
#include "translation_state.h"

// A known word beginning and the stress of each of its syllables.
struct StressPrefix {
    const char* prefix;
    unsigned char flag_count;
    unsigned char flags[3];
};

// In search order: a longer prefix stands before any prefix it begins with.
extern const StressPrefix stress_prefixes[49];

// The ring's slot after `slot`.
inline int following_slot(int slot) { return slot + 1 == StressRing::kSlots ? 0 : slot + 1; }

// Stores a flag; no check against the read position (21 pushes overwrite).
void push_stress(int flag);
// The next flag; from an empty ring the opposite of the fallback, so
// syllables without a flag alternate. Inline: every vowel group takes one.
inline int pop_stress(int fallback) {
    auto& ring = translation_state.syllables.stress_ring;
    if (ring.read_pos == ring.write_pos) return fallback == 0 ? 1 : 0;
    const int flag = ring.flags[ring.read_pos];
    ring.read_pos = following_slot(ring.read_pos);
    return flag;
}
// Fills the ring for the word: the flags of the known prefixes it begins
// with, then 1 for the syllable after them unless the prefixes use it up.
void analyse_stress(const char* word);
// Prepares the syllable state for a word that full_words does not hold.
void start_word(const char* word);
constexpr bool char_in_set(int c, const char* set) {
    for (; *set != '\0'; ++set) {
        if (static_cast<unsigned char>(*set) == c) return true;
    }
    return false;
}

// Writes the mark of trace_syllable_mark; called only when tracing is on.
void emit_syllable_mark();
// "+" or "-" for the stress of the coming syllable, when trace_syllables is on.
inline void trace_syllable_mark() {
    if (translation_state.trace_syllables) emit_syllable_mark();
}

// A vowel after a non-vowel starts a syllable: it takes the next flag.
inline void begin_syllable() {
    auto& s = translation_state.syllables;
    s.syllable_stressed = pop_stress(s.syllable_stressed);
    ++s.syllable_count;
}

// -1 for a character that is no letter, 0 for a vowel (a, e, i, o, u in
// either case), 1 for a consonant; y is a consonant here.
constexpr std::array<signed char, 256> kLetterKind = [] {
    std::array<signed char, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        if (!is_ascii_letter(c)) kinds[c] = -1;
        else kinds[c] = char_in_set(to_ascii_lower(c), "aeiou") ? 0 : 1;
    }
    return kinds;
}();

// One step of the syllable walk: the character c of the current match.
// Inline, so that the rules that take one character (nearly every letter
// of a word) walk it without a call; a trace mark, the rare step, is one.
inline void advance_syllables_over(unsigned char c) {
    const int kind = kLetterKind[c];
    if (kind < 0) return;  // "zo'n" keeps one vowel group
    auto& s = translation_state.syllables;
    if (kind == 0) {
        if (!s.in_vowel_group) begin_syllable();
    } else if (s.in_vowel_group) {
        trace_syllable_mark();  // a vowel group has ended
    }
    s.prev_letter_kind = s.last_letter_kind;
    s.last_letter_kind = kind;
    s.in_vowel_group = kind == 0;
}

// Walks the letters of the current match (yytext), counting vowel groups.
void advance_syllables();
// The same over the n characters at `text`.
void advance_syllables_over_text(const char* text, int n);
