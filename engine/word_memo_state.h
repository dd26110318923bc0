// The word memo's state: what a word and the byte after it gave before, by
// their text, and the span being recorded. Data only; the operations are in
// word_memo.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stress_state.h"
#include "zeroed_array.h"

// A SyllableState as an entry keeps it: the ring's flags (each 0 or 1) as
// bits, the small numbers as bytes. A span that sets the syllables up anew
// starts from nothing, so its counts stay within its letters.
struct PackedSyllables {
    std::uint32_t flags = 0;
    std::uint8_t write_pos = 0;
    std::uint8_t read_pos = 0;
    std::uint8_t syllable_stressed = 0;
    std::uint8_t syllable_count = 0;
    bool in_vowel_group = false;
    std::int8_t last_letter_kind = 0;
    std::int8_t prev_letter_kind = 0;
};

struct WordMemoEntry {
    static constexpr int kMaxLetters = 24;
    static constexpr int kMaxOutput = 32;

    // The key: the word's letters, the byte after them and whether the last
    // character matched before the word was a capital.
    static constexpr int kTextWords = kMaxLetters / 8;
    std::uint64_t text[kTextWords] = {};  // the letters in memory order, then zeros
    std::uint8_t letters = 0;  // 0 for an empty slot
    std::uint8_t after = 0;
    bool capital_before = false;

    // What the span gave: its output, the last character it matched and the
    // start condition it left, and the syllable state after it. When the
    // word's syllables were not set up anew (a whole-word hit), they are
    // those before it walked over the letters (began_anew false,
    // `syllables` unused).
    bool began_anew = false;
    std::uint8_t output_length = 0;
    std::uint8_t last_match_char = 0;
    std::uint8_t start_condition = 0;
    std::int16_t note = 0;  // the scanner's note on the span (SpanDone)
    char output[kMaxOutput] = {};
    PackedSyllables syllables;
};
static_assert(sizeof(WordMemoEntry) == 80, "the memo of kSlots entries is counted against the engine's memory limit");

struct WordMemo {
    static constexpr int kSetBits = 15;
    static constexpr int kWays = 4;
    static constexpr int kSlots = kWays << kSetBits;

    // kSlots entries (10 MiB) in sets of kWays, the set chosen by a hash of
    // the key. A set holds its entries from its first slot on, most recently
    // used first; a new key goes into its first empty slot, else into its
    // last, so that a word seen once pushes out no word seen more often, even
    // where the text has more words than the memo has entries. Allocated at
    // the first use and emptied when the word tables, which the outputs come
    // from, are built anew (table_builds tells). Zeroed memory is empty
    // slots, so calloc's pages are touched only as slots fill.
    ZeroedArray<WordMemoEntry> entries;
    unsigned table_builds = 0;

    // The span being recorded: its key, the first slot of its set (where a
    // known entry is after the take), how much output there was and how many
    // words start_word had set up when it began.
    WordMemoEntry recording;
    int slot = 0;
    std::size_t output_begin = 0;
    unsigned words_started = 0;
};
