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
    // One bit per hash of a chain number and the first (up to four)
    // characters of a key of that chain: set for every key, so a clear bit
    // tells that no key of the chain begins with those characters. Empty
    // while the table has no keys.
    static constexpr int kPrefixSlotBits = 16;
    std::vector<std::uint64_t> prefix_bits;
};
