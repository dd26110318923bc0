// The accent's fixed vocabulary: three lists of (key, replacement) pairs for
// the three word tables. Keys and replacements are lower case; replacements
// may hold accent notation ("^a", "`u") and the Latin-1 letters 0xE2, 0xE8,
// 0xF9 as single bytes. Table entries borrow these strings.
#pragma once

// One row of a list. The arrays are writable: loading lowers them in place.
// A pair whose key is empty ends a list.
struct BuiltinPair {
    char key[16];
    char replacement[16];
};

// Later rows win over earlier rows with the same key.
extern BuiltinPair builtin_full_words[];
extern BuiltinPair builtin_part_words[];
extern BuiltinPair builtin_double_words[];
