// The word memo's state: what a word and the character after it gave
// before, by their text, and the word being recorded. Data only; the
// operations are in word_memo.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "stress_state.h"

struct WordMemoEntry {
    static constexpr int kMaxLetters = 24;
    static constexpr int kMaxOutput = 40;

    // The key: the word's letters and whether the last character matched
    // before the word was a capital. Which delimiter follows (the span
    // takes it too) changes only its own copy.
    static constexpr int kTextWords = kMaxLetters / 8;
    std::uint8_t letters = 0;  // 0 for an empty slot
    bool capital_before = false;
    std::uint64_t text[kTextWords] = {};  // the letters in memory order, then zeros

    std::uint8_t after = 0;                // while recording: the delimiter
    bool begins_like_double_word = false;  // some double word begins like the word

    // What the span gave: its output, and the syllable state after it.
    // When the whole-word lookup hit, the syllables are those before it
    // walked over the letters (began_anew false, `syllables` unused).
    bool began_anew = false;
    std::uint8_t output_length = 0;
    char output[kMaxOutput] = {};
    SyllableState syllables;
};

struct WordMemo {
    static constexpr int kSlotBits = 14;
    static constexpr int kSlots = 1 << kSlotBits;

    // kSlots entries (2 MB), the slot chosen by a hash of the letters;
    // allocated at the first use and emptied when the word tables, which
    // the outputs come from, are built anew (table_builds tells). Zeroed
    // memory is empty slots, so calloc's pages are touched only as slots
    // fill.
    struct Release {
        void operator()(WordMemoEntry* entries) const { std::free(entries); }
    };
    std::unique_ptr<WordMemoEntry[], Release> entries;
    unsigned table_builds = 0;

    // The span being recorded: its key and slot, how much output there was
    // and how many words start_word had set up when it began.
    WordMemoEntry recording;
    int slot = 0;
    std::size_t output_begin = 0;
    unsigned words_started = 0;
};
