// Word tables: full_words (whole words), part_words (pieces of words) and
// double_words (two words written together), filled from the built-in lists
// and the user's pairs at every translation, and their three lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "builtin_words.h"
#include "translate.h"

struct WordEntry {
    char* replacement;  // lower case
    WordEntry* next;    // the entry added before this one to the same chain
    char* key;          // lower case
    bool owned;         // key and replacement are copies (user words)
    // Index: the entries of one bucket, newest first, and the key's hash.
    WordEntry* next_in_bucket;
    unsigned hash;
    unsigned short start_slot;
    unsigned char chain;
};

// Keys of n characters hang in chain n, keys of 20 or more in chain 20,
// newest first. Beside the chains, an index lets a lookup skip every key
// that cannot match and still find the entry a walk of the chain would:
// which chains hold keys that start with a given two characters, which
// turns most lookups away at once, and a hash of the chain number and the
// key's first (up to 20) characters, with as many buckets as entries
// (rounded up to a power of two), so a large user list stays one probe.
struct WordTable {
    static constexpr int kChains = 21;
    static constexpr unsigned kStartSlots = 1024;
    WordEntry* chains[kChains] = {};
    std::vector<WordEntry*> buckets;  // empty until the table is indexed
    // By the five low bits of each of a key's first two characters (so the
    // two cases of a letter meet): one bit per chain with such a key.
    unsigned chains_by_start[kStartSlots] = {};

    // The chain of keys of `length` characters.
    static int chain_of_length(size_t length) { return length < kChains - 1 ? static_cast<int>(length) : kChains - 1; }
    static unsigned start_slot(unsigned first, unsigned second) { return ((first & 31) << 5) | (second & 31); }

    // False when no key of the chain can match the text. Most lookups end
    // here, so the usual case (no white space among the first two
    // characters) is small and inline.
    bool may_hold(int chain, const char* text) const {
        const unsigned first = static_cast<unsigned char>(text[0]);
        if (first > ' ') {
            if (chain == 1) return chain_starts_with(chain, start_slot(first, 0));
            const unsigned second = static_cast<unsigned char>(text[1]);
            if (second > ' ') return chain_starts_with(chain, start_slot(first, second));
        }
        return may_hold_spaced(chain, text);
    }

    // Bit min(n, 63) set when may_hold could be true for the first n
    // characters of the text, whose first two characters are the same for
    // every n >= 2. Text with white space (or its end) among its first two
    // characters gets every bit.
    std::uint64_t lengths_that_may_hold(const char* text) const {
        const unsigned first = static_cast<unsigned char>(text[0]);
        const unsigned second = static_cast<unsigned char>(text[1]);
        if (first <= ' ' || second <= ' ') return ~std::uint64_t{0};
        constexpr unsigned kLongest = kChains - 1;  // the chain of keys of kLongest or more characters
        const std::uint64_t two_or_more = chains_by_start[start_slot(first, second)];
        std::uint64_t lengths = two_or_more & ((std::uint64_t{1} << kLongest) - 4);  // lengths 2 .. kLongest - 1
        if ((two_or_more >> kLongest) & 1u) lengths |= ~std::uint64_t{0} << kLongest;
        if (chain_starts_with(1, start_slot(first, 0))) lengths |= 2;
        return lengths;
    }

private:
    bool chain_starts_with(int chain, unsigned slot) const { return (chains_by_start[slot] >> chain) & 1u; }
    // may_hold for text with white space (or its end) among its first two
    // characters.
    bool may_hold_spaced(int chain, const char* text) const;
};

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
