// Word tables: full_words, part_words, double_words and their lookups.
#pragma once

struct WordEntry;

struct WordTable {
    WordEntry* chains[21] = {};
};

void load_builtin_words();
