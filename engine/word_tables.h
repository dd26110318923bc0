// Word tables: full_words (whole words), part_words (pieces of words) and
// double_words (two words written together), filled from the built-in lists
// and the user's pairs at every translation, and their three lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "builtin_words.h"
#include "translate.h"
#include "word_table_state.h"

// The chain of keys of `length` characters.
inline int chain_of_length(size_t length) { return length < WordTable::kChains - 1 ? static_cast<int>(length) : WordTable::kChains - 1; }
inline unsigned start_slot(unsigned first, unsigned second) { return ((first & 31) << 5) | (second & 31); }
inline bool chain_starts_with(const WordTable& table, int chain, unsigned slot) { return (table.chains_by_start[slot] >> chain) & 1u; }

// may_hold for text with white space (or its end) among its first two
// characters.
bool may_hold_spaced(const WordTable& table, int chain, const char* text);

// False when no key of the chain can match the text. Most lookups end
// here, so the usual case (no white space among the first two characters)
// is small and inline.
inline bool may_hold(const WordTable& table, int chain, const char* text) {
    const unsigned first = static_cast<unsigned char>(text[0]);
    if (first > ' ') {
        if (chain == 1) return chain_starts_with(table, chain, start_slot(first, 0));
        const unsigned second = static_cast<unsigned char>(text[1]);
        if (second > ' ') return chain_starts_with(table, chain, start_slot(first, second));
    }
    return may_hold_spaced(table, chain, text);
}

// The prefix index of WordTable: the first min(chain, 4) characters that
// are not white space, lowered, as one number (kEndMark when the text ends
// before them), and the bit of that number in a chain.
constexpr int kPrefixChars = 4;
inline unsigned prefix_slot(int chain, std::uint32_t prefix) {
    const std::uint32_t mixed = (prefix * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(chain) * 0x85EBCA6Bu);
    return (mixed * 0xC2B2AE35u) >> (32 - WordTable::kPrefixSlotBits);
}
inline bool prefix_bit(const WordTable& table, int chain, std::uint32_t prefix) {
    if (table.prefix_bits.empty()) return false;
    const unsigned slot = prefix_slot(chain, prefix);
    return (table.prefix_bits[slot >> 6] >> (slot & 63)) & 1u;
}
// The number of the first `count` characters of the text that are not
// white space; false when the text ends before them.
bool prefix_of_text(const char* text, int count, std::uint32_t& prefix);

// False when no key of the chain begins with the text's first characters
// (white space skipped), as keys_equal compares them.
inline bool prefix_may_hold(const WordTable& table, int chain, const char* text) {
    std::uint32_t prefix = 0;
    return prefix_of_text(text, chain < kPrefixChars ? chain : kPrefixChars, prefix) && prefix_bit(table, chain, prefix);
}

// Bit min(n, 63) set when may_hold could be true for the first n
// characters of the text, whose first two characters are the same for
// every n >= 2. Text with white space (or its end) among its first two
// characters gets every bit.
inline std::uint64_t lengths_that_may_hold(const WordTable& table, const char* text) {
    const unsigned first = static_cast<unsigned char>(text[0]);
    const unsigned second = static_cast<unsigned char>(text[1]);
    if (first <= ' ' || second <= ' ') return ~std::uint64_t{0};
    constexpr unsigned kLongest = WordTable::kChains - 1;  // the chain of keys of kLongest or more characters
    const std::uint64_t two_or_more = table.chains_by_start[start_slot(first, second)];
    std::uint64_t lengths = two_or_more & ((std::uint64_t{1} << kLongest) - 4);  // lengths 2 .. kLongest - 1
    if ((two_or_more >> kLongest) & 1u) lengths |= ~std::uint64_t{0} << kLongest;
    if (chain_starts_with(table, 1, start_slot(first, 0))) lengths |= 2;
    return lengths;
}

// The lengths of a run of letters (from lengths_that_may_hold, with the
// first two characters letters) whose chains hold a key that begins with
// the run's first min(n, 4) letters, by the prefix index.
std::uint64_t narrowed_by_prefix(const WordTable& table, const char* text, std::uint64_t lengths);

// lengths_that_may_hold for a run of letters, narrowed by the prefix
// index: bit n is kept only when some key of n's chain begins with the
// run's first min(n, 4) letters (bits for lengths beyond the run are
// meaningless). Most runs have no length at all, which needs no call.
inline std::uint64_t letter_run_lengths_that_may_hold(const WordTable& table, const char* text) {
    const std::uint64_t lengths = lengths_that_may_hold(table, text);
    // No length, or white space among the first two characters: not a run.
    if (lengths == 0 || lengths == ~std::uint64_t{0}) return lengths;
    return narrowed_by_prefix(table, text, lengths);
}

// For text that begins with two words separated by white space (letters,
// white space, a letter): bit min(n, 63) set when may_hold could be true
// for its first n characters (the two words' chain counts the characters
// that are not white space). Every bit for other text, but none for text
// whose first two letters begin no key.
std::uint64_t two_word_lengths_that_may_hold(const WordTable& table, const char* text);

// Empties the tables and fills them: the three built-in lists, then the
// user's pairs in order, so a later pair wins.
void build_word_tables(const std::vector<UserPair>& user_pairs);
// Makes the tables hold the built-in lists and the user word source's
// current pairs; rebuilds them only when that list is not the one they were
// built with.
void refresh_word_tables();

// Each lookup takes the current match (yytext). On a hit it traces the hit,
// emits the replacement in the match's case and walks the match's syllables.
// A miss in full_words prepares the stress analysis of the word instead.
bool lookup_full_word(const char* text, int length);
bool lookup_part_word(const char* text, int length);
// The chain is chosen by the number of characters that are not white space;
// the key "ikga" matches "ik ga" and "Ik\nga".
bool lookup_double_word(const char* text);
