// Syllable stress model: a guess, from known prefixes, of which syllables of
// a word carry stress, kept as a queue of flags, and the walk over each
// translated piece that counts vowel groups and takes the next flag at the
// start of each. The state itself lives in translation_state.
#pragma once

#include "stress_state.h"

// A known word beginning and the stress of each of its syllables.
struct StressPrefix {
    const char* prefix;
    unsigned char flag_count;
    unsigned char flags[3];
};

// In search order: a longer prefix stands before any prefix it begins with.
extern const StressPrefix stress_prefixes[49];

// Stores a flag; no check against the read position (21 pushes overwrite).
void push_stress(int flag);
// The next flag; from an empty ring the opposite of the fallback, so
// syllables without a flag alternate.
int pop_stress(int fallback);
// Fills the ring for the word: the flags of the known prefixes it begins
// with, then 1 for the syllable after them unless the prefixes use it up.
void analyse_stress(const char* word);
// Prepares the syllable state for a word that full_words does not hold.
void start_word(const char* word);
// Walks the letters of the current match (yytext), counting vowel groups.
void advance_syllables();
// "+" or "-" for the stress of the coming syllable, when trace_syllables is on.
void trace_syllable_mark();
constexpr bool char_in_set(int c, const char* set) {
    for (; *set != '\0'; ++set) {
        if (static_cast<unsigned char>(*set) == c) return true;
    }
    return false;
}
