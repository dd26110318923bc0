// The stress ring, the prefix analysis of a word and the syllable walk.
#include "stress.h"

#include <array>
#include <cstring>

#include "case_emit.h"
#include "output_stage.h"
#include "scanner.h"
#include "translation_state.h"

constexpr StressPrefix stress_prefixes[49] = {
    {"negenen", 3, {1, 0, 0}}, {"meneer", 2, {0, 1}}, {"mener", 2, {0, 1}},
    {"regering", 3, {0, 1, 0}}, {"regeren", 3, {0, 1, 0}}, {"uren", 2, {1, 0}},
    {"zes", 1, {0}}, {"elf", 1, {0}}, {"onder", 2, {1, 0}},
    {"on", 1, {0}}, {"open", 2, {1, 0}}, {"op", 1, {0}},
    {"over", 2, {1, 0}}, {"uit", 1, {1}}, {"af", 1, {1}},
    {"tegen", 2, {1, 0}}, {"voor", 1, {1}}, {"naast", 1, {1}},
    {"aan", 1, {1}}, {"boven", 2, {1, 0}}, {"buiten", 2, {1, 0}},
    {"ter", 1, {0}}, {"tele", 2, {1, 0}}, {"te", 1, {0}},
    {"mede", 2, {1, 0}}, {"verder", 2, {0, 0}}, {"neven", 2, {1, 0}},
    {"gelen", 2, {1, 0}}, {"geler", 2, {1, 0}}, {"genen", 2, {1, 0}},
    {"gesel", 2, {1, 0}}, {"geven", 2, {1, 0}}, {"gever", 2, {1, 0}},
    {"ge", 1, {0}}, {"bedenk", 2, {0, 1}}, {"beden", 2, {1, 0}},
    {"beren", 2, {1, 0}}, {"beker", 2, {1, 0}}, {"bezem", 2, {1, 0}},
    {"beter", 2, {1, 0}}, {"be", 1, {0}}, {"vereni", 3, {0, 1, 0}},
    {"veren", 2, {1, 0}}, {"ver", 1, {0}}, {"heren", 2, {1, 0}},
    {"her", 1, {0}}, {"foon", 1, {1}}, {"graaf", 1, {1}},
    {"visie", 2, {1, 0}},
};

namespace {

constexpr int kPrefixRows = sizeof stress_prefixes / sizeof stress_prefixes[0];

constexpr int prefix_length(const char* prefix) {
    int length = 0;
    while (prefix[length] != '\0') ++length;
    return length;
}

constexpr int kLetters = 26;
// Every node but the root stands for one letter of some prefix.
constexpr int kTrieNodes = [] {
    int nodes = 1;
    for (const StressPrefix& row : stress_prefixes) nodes += prefix_length(row.prefix);
    return nodes;
}();
static_assert(kTrieNodes <= 256, "node numbers are bytes");

// The prefixes of stress_prefixes as a trie over the letters, either case
// alike: one step per letter of the word finds every row whose prefix
// begins it. Each node carries the first row (in search order) whose prefix
// ends there or at a node before it, so the last node reached answers the
// search.
struct PrefixTrie {
    std::array<std::array<unsigned char, kLetters>, kTrieNodes> child{};  // 0: none (no node leads to the root)
    std::array<signed char, kTrieNodes> first_row{};                       // -1: none
    std::array<unsigned char, kPrefixRows> length{};                       // of each row's prefix
};

constexpr PrefixTrie build_prefix_trie() {
    PrefixTrie trie;
    trie.first_row.fill(-1);
    int nodes = 1;
    for (int row = 0; row < kPrefixRows; ++row) {
        const char* prefix = stress_prefixes[row].prefix;
        int node = 0;
        for (const char* at = prefix; *at != '\0'; ++at) {
            if (!is_ascii_lower(*at)) throw "a stress prefix holds a character other than a lower-case letter";
            auto& next = trie.child[node][*at - 'a'];
            if (next == 0) next = static_cast<unsigned char>(nodes++);
            node = next;
        }
        if (trie.first_row[node] < 0) trie.first_row[node] = static_cast<signed char>(row);
        trie.length[row] = static_cast<unsigned char>(prefix_length(prefix));
    }
    // A parent's number is below its children's, so one pass in number
    // order carries each row down to the nodes after it.
    for (int node = 0; node < nodes; ++node) {
        for (const unsigned char next : trie.child[node]) {
            if (next == 0) continue;
            const signed char above = trie.first_row[node];
            if (above >= 0 && (trie.first_row[next] < 0 || above < trie.first_row[next])) trie.first_row[next] = above;
        }
    }
    return trie;
}

constexpr PrefixTrie kPrefixTrie = build_prefix_trie();

// The first row of stress_prefixes whose prefix begins the word as
// keys_equal compares them (letters lowered, white space of the word
// skipped), or -1.
int known_prefix_row(const char* word) {
    int node = 0;
    for (;; ++word) {
        const auto c = static_cast<unsigned char>(*word);
        const int letter = kLetterNumber[c];
        if (letter < 0) {
            if (is_white_space(c)) continue;
            break;  // the word's end, or a character no prefix holds
        }
        const int next = kPrefixTrie.child[node][letter];
        if (next == 0) break;
        node = next;
    }
    return kPrefixTrie.first_row[node];
}

}  // namespace

void push_stress(int flag) {
    auto& ring = translation_state.syllables.stress_ring;
    ring.flags[ring.write_pos] = static_cast<unsigned char>(flag);
    ring.write_pos = following_slot(ring.write_pos);
}

void analyse_stress(const char* word) {
    for (int row; (row = known_prefix_row(word)) >= 0;) {
        const StressPrefix& prefix = stress_prefixes[row];
        for (int i = 0; i < prefix.flag_count; ++i) push_stress(prefix.flags[i]);
        word += kPrefixTrie.length[row];
        if (*word == '\0') return;  // the prefixes are the whole word
    }
    push_stress(1);  // the first syllable after the known prefixes
}

void start_word(const char* word) {
    ++translation_state.words_started;
    auto& s = translation_state.syllables;
    s.stress_ring.read_pos = 0;
    s.stress_ring.write_pos = 0;
    analyse_stress(word);
    s.in_vowel_group = false;
    s.syllable_count = 0;
    s.last_letter_kind = -1;
    s.prev_letter_kind = -1;
    s.syllable_stressed = pop_stress(0);
    trace_syllable_mark();
}

void advance_syllables() { advance_syllables_over_text(yytext, static_cast<int>(std::strlen(yytext))); }

void advance_syllables_over_text(const char* text, int n) {
    for (int i = 0; i < n; ++i) advance_syllables_over(static_cast<unsigned char>(text[i]));
}

void emit_syllable_mark() { emit_string(translation_state.syllables.syllable_stressed == 1 ? "+" : "-"); }

