// The word tables' state: entries, chains and the index beside them. Data
// only; building them and the lookups are in word_tables.h.
#pragma once

#include <cstdint>
#include <vector>

struct WordEntry {
    char* replacement;  // lower case
    WordEntry* next;    // the entry added before this one to the same chain
    char* key;          // lower case
    bool owned;         // key and replacement are copies (user words)
    // Index: the entries of one bucket, newest first, and the key's hash.
    WordEntry* next_in_bucket;
    unsigned hash;
    unsigned char chain;
};

// Keys of n characters hang in chain n, keys of 20 or more in chain 20,
// newest first. Beside the chains, an index lets a lookup skip every key
// that cannot match and still find the entry a walk of the chain would:
// - by the first one to four letters of keys (their letter prefix), the
//   chains that hold keys beginning with them, as chain bits: chain n below
//   20 is bit n, chain 20 is bits 20 to 63, so that bit min(n, 63) stands
//   for a piece of n characters. Most lookups end there. Prefixes of up to
//   two letters are looked up directly by their code, those of three in a
//   block of 26 for their first two, those of four in a hash table.
// - a hash of the chain number and the key's first (up to 20) characters,
//   with as many buckets as entries (rounded up to a power of two), so a
//   large user list stays one probe.
struct WordTable {
    static constexpr int kChains = 21;
    static constexpr int kLetters = 26;
    // Codes of letter prefixes (letters numbered 0 to 25): one letter a is
    // a and two letters a b are 26 + 26a + b, both in short_prefix_chains
    // (where a two-letter prefix also carries chain 1's bit of its first
    // letter); four letters a b c d are 26(676a + 26b + c) + d.
    static constexpr int kPairs = kLetters * kLetters;
    static constexpr int kShortPrefixes = kLetters + kPairs;
    WordEntry* chains[kChains] = {};
    std::vector<WordEntry*> buckets;  // empty until the table is indexed
    std::uint64_t short_prefix_chains[kShortPrefixes] = {};
    // Three letters a b c: entry c of block third_letter_blocks[26a + b] of
    // three_letter_chains. Block 0 is all zeros, the block of every two
    // letters that no key of three letters begins with.
    std::uint16_t third_letter_blocks[kPairs] = {};
    std::vector<std::uint64_t> three_letter_chains;
    // Open addressing, a power of two of slots: the code plus one (0 for
    // an empty slot) and its chain bits. Empty until the table is indexed.
    std::vector<std::uint32_t> four_letter_codes;
    std::vector<std::uint64_t> four_letter_chains;
};
