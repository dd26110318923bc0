// The word tables' state: entries, chains and the indexes beside them. Data
// only; building them and the lookups are in word_tables.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zeroed_array.h"

struct WordEntry {
    const char* replacement;  // lower case
    WordEntry* next;          // the entry added before this one to the same chain
    const char* key;          // lower case
    // Index of chains 0 to 19: the entries of one bucket, newest first, and
    // the key's hash.
    WordEntry* next_in_bucket;
    unsigned hash;
    unsigned char chain;
};

// A key of chain 20 in the index of long keys: the keys in byte order, each
// once, with the longest other key it begins with (its parent). A text
// matches exactly the keys that begin it; all of them are the last key at
// or before the text in byte order and that key's parents, so a search
// finds that key and climbs its parents to the longest one that still
// begins the text.
struct LongKey {
    const char* key;
    std::uint32_t length;
    std::int32_t parent;      // index of the longest key this one begins with; -1 for none
    std::int32_t jump;        // a parent further up, so that a climb takes logarithmic steps; -1 for none
    const WordEntry* newest;  // the newest entry among this key's and its parents'
};

// Keys of n characters hang in chain n, keys of 20 or more in chain 20,
// newest first. Beside the chains, indexes let a lookup skip every key
// that cannot match and still find the entry a walk of the chain would:
// - by the first one to four letters of keys (their letter prefix), the
//   chains that hold keys beginning with them, as chain bits: chain n below
//   20 is bit n, chain 20 is bits 20 to 63, so that bit min(n, 63) stands
//   for a piece of n characters. Most lookups end there. Prefixes of up to
//   two letters are looked up directly by their code, those of three in a
//   block of 26 for their first two, those of four in a hash table.
// - for chains 0 to 19, a hash of the chain number and the whole key, with
//   as many buckets as entries (rounded up to a power of two), so a large
//   user list stays one probe;
// - for chain 20, whose keys match every text they begin, the long keys in
//   byte order (LongKey), searched by halves.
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
    // Every entry, in the order added, so a later address is a newer entry.
    // Reserved whole before the first is added: the chains point into it.
    std::vector<WordEntry> entries;
    // Lowered copies of the user pairs' texts, each followed by a NUL.
    std::unique_ptr<char[]> user_texts;
    ZeroedArray<WordEntry*> buckets;  // empty until the table is indexed
    std::vector<LongKey> long_keys;
    std::uint32_t long_keys_shared = 0;  // characters every long key begins with
    std::uint64_t short_prefix_chains[kShortPrefixes] = {};
    // Three letters a b c: entry c of block third_letter_blocks[26a + b] of
    // three_letter_chains. Block 0 is all zeros, the block of every two
    // letters that no key of three letters begins with.
    std::uint16_t third_letter_blocks[kPairs] = {};
    ZeroedArray<std::uint64_t> three_letter_chains;
    // Open addressing, a power of two of slots: the code plus one (0 for
    // an empty slot) and its chain bits. Empty until the table is indexed.
    ZeroedArray<std::uint32_t> four_letter_codes;
    ZeroedArray<std::uint64_t> four_letter_chains;
};
