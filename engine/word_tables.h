// Word tables: full_words (whole words), part_words (pieces of words) and
// double_words (two words written together), filled from the built-in lists
// and the user's pairs at every translation, and their three lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "builtin_words.h"
#include "case_emit.h"
#include "translate.h"
#include "word_table_state.h"

// The chain of keys of `length` characters.
inline int chain_of_length(size_t length) { return length < WordTable::kChains - 1 ? static_cast<int>(length) : WordTable::kChains - 1; }

// The code of the letter prefix a b in short_prefix_chains (see WordTable).
constexpr int two_letter_code(int a, int b) { return WordTable::kLetters * (a + 1) + b; }

// Chain bits (see WordTable): bit n for chain n below 20, bits 20 to 63 for
// chain 20.
constexpr std::uint64_t kEveryChain = ~std::uint64_t{0};
constexpr std::uint64_t chain_bits(int chain) {
    return chain < WordTable::kChains - 1 ? std::uint64_t{1} << chain : kEveryChain << (WordTable::kChains - 1);
}

// The slot of the hash table of four-letter prefixes where the search for
// a code begins.
inline std::uint32_t first_slot_of(std::uint32_t code, std::uint32_t last_slot) {
    const std::uint32_t mixed = code * 0x9E3779B1u;
    return (mixed ^ (mixed >> 16)) & last_slot;
}

// The chain bits of a prefix of four letters, from its code.
inline std::uint64_t four_letter_prefix_chains(const WordTable& table, std::uint32_t code) {
    const auto last_slot = static_cast<std::uint32_t>(table.four_letter_codes.size() - 1);
    for (std::uint32_t slot = first_slot_of(code, last_slot);; slot = (slot + 1) & last_slot) {
        const std::uint32_t stored = table.four_letter_codes[slot];
        if (stored == code + 1) return table.four_letter_chains[slot];
        if (stored == 0) return 0;
    }
}

// Among the `wanted` chain bits, those of the chains that may hold a key
// matching the text's first n characters (as keys_equal compares them), for
// every n: from the letters the text begins with, up to four. A bit for n
// up to that run of letters is exact (a key of n < 20 characters is the
// text's first n); beyond it bits are kept only for chains with keys that
// begin with those letters. A text that begins with no letter gets every
// bit. (Bits outside `wanted` may be set or not.) Inline: the part-word
// lookup asks at nearly every letter, and most walks end at the first or
// second letter.
inline std::uint64_t chains_by_letters(const WordTable& table, const char* text, std::uint64_t wanted = kEveryChain) {
    constexpr int kLetters = WordTable::kLetters;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    const int a = kLetterNumber[at[0]];
    if (a < 0) return kEveryChain;
    const int b = kLetterNumber[at[1]];
    if (b < 0) return table.short_prefix_chains[a];
    const int pair = kLetters * a + b;
    std::uint64_t chains = table.short_prefix_chains[two_letter_code(a, b)];
    // Each step goes on only while a wanted chain of keys longer than the
    // letters so far may begin with them; the bits below stay as they are.
    const int c = kLetterNumber[at[2]];
    if (c < 0 || (chains & wanted) < (1u << 3)) return chains;
    chains = (chains & 0x6u) | table.three_letter_chains[kLetters * table.third_letter_blocks[pair] + c];
    const int d = kLetterNumber[at[3]];
    if (d < 0 || (chains & wanted) < (1u << 4)) return chains;
    const auto four = static_cast<std::uint32_t>((pair * kLetters + c) * kLetters + d);
    return (chains & 0xEu) | four_letter_prefix_chains(table, four);
}

// False when no key of the chain can match the text.
inline bool may_hold(const WordTable& table, int chain, const char* text) {
    const std::uint64_t bit = std::uint64_t{1} << chain;
    return chains_by_letters(table, text, bit) & bit;
}

// For text whose first letters may begin a key (`chains`, chains_by_letters
// of the text) and that begins with two words separated by white space
// (letters, white space, letters): the bit min(n, 63) of the one length n
// of both words and the white space between them, set only when a lookup
// of those n characters would find a key (always for keys of 20 letters or
// more). Every bit for other text.
std::uint64_t two_words_found(const WordTable& table, const char* text, std::uint64_t chains);
// The same for any text, but no bit for text whose first letters begin no
// key: the common answer, inline, since most words begin none.
inline std::uint64_t two_word_lengths_that_hold(const WordTable& table, const char* text) {
    const std::uint64_t chains = chains_by_letters(table, text);
    return chains == 0 ? 0 : two_words_found(table, text, chains);
}

// Empties the tables and fills them: the three built-in lists, then the
// user's pairs in order, so a later pair wins. The tables keep lowered
// copies of the pairs' texts, so the pairs' bytes need only last for the
// call. Out of memory, throws std::bad_alloc and leaves the tables empty.
void build_word_tables(const std::vector<UserPair>& user_pairs);
// Makes the tables hold the built-in lists and the user word source's
// current pairs; rebuilds them only when that list is not the one they were
// built with.
void refresh_word_tables();

// Each lookup takes the current match (yytext). On a hit it traces the hit,
// emits the replacement in the match's case and walks the match's syllables.
// A miss in full_words prepares the stress analysis of the word instead.
bool lookup_full_word(const char* text, int length);
// Whether lookup_full_word may hit for the `length` characters at `text`
// (which need not end there): false only where it would miss. Keys of 20
// characters or more are searched in order, which needs the text's end, so
// for them it answers whether such a key may begin with the text's first
// letters.
bool full_words_may_hold(const char* text, int length);
bool lookup_part_word(const char* text, int length);
// The chain is chosen by the number of characters that are not white space;
// the key "ikga" matches "ik ga" and "Ik\nga".
bool lookup_double_word(const char* text);
