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

constexpr int kRingSize = 20;
constexpr int kPrefixRows = sizeof stress_prefixes / sizeof stress_prefixes[0];

// The rows of stress_prefixes by the five low bits of each of the first two
// letters of their prefix (so the two cases of a letter meet), each slot's
// rows in search order, so a search tries only rows that can begin the word.
// Every prefix has at least two letters.
constexpr unsigned kPrefixSlots = 1024;

constexpr unsigned prefix_slot(unsigned first, unsigned second) { return ((first & 31) << 5) | (second & 31); }

struct PrefixIndex {
    std::array<signed char, kPrefixSlots> first_row{};
    std::array<signed char, kPrefixRows> next_row{};
};

constexpr PrefixIndex build_prefix_index() {
    PrefixIndex index;
    index.first_row.fill(-1);
    index.next_row.fill(-1);
    for (int row = kPrefixRows - 1; row >= 0; --row) {
        const char* prefix = stress_prefixes[row].prefix;
        if (prefix[0] == '\0' || prefix[1] == '\0') throw "a stress prefix has fewer than two letters";
        const unsigned slot = prefix_slot(static_cast<unsigned char>(prefix[0]), static_cast<unsigned char>(prefix[1]));
        index.next_row[row] = index.first_row[slot];
        index.first_row[slot] = static_cast<signed char>(row);
    }
    return index;
}

constexpr PrefixIndex kPrefixIndex = build_prefix_index();

// The first character of text that is not white space (keys_equal skips
// it), or its NUL.
const char* skip_white_space(const char* text) {
    while (is_white_space(static_cast<unsigned char>(*text))) ++text;
    return text;
}

const StressPrefix* known_prefix_of(const char* word) {
    const char* first = skip_white_space(word);
    if (*first == '\0') return nullptr;
    const char* second = skip_white_space(first + 1);
    if (*second == '\0') return nullptr;  // too short for any prefix
    const unsigned slot = prefix_slot(static_cast<unsigned char>(*first), static_cast<unsigned char>(*second));
    for (int row = kPrefixIndex.first_row[slot]; row >= 0; row = kPrefixIndex.next_row[row]) {
        if (keys_equal(stress_prefixes[row].prefix, word)) return &stress_prefixes[row];
    }
    return nullptr;
}

}  // namespace

void push_stress(int flag) {
    auto& ring = translation_state.stress_ring;
    ring.flags[ring.write_pos] = static_cast<unsigned char>(flag);
    ring.write_pos = (ring.write_pos + 1) % kRingSize;
}

int pop_stress(int fallback) {
    auto& ring = translation_state.stress_ring;
    if (ring.read_pos == ring.write_pos) return fallback == 0 ? 1 : 0;
    const int flag = ring.flags[ring.read_pos];
    ring.read_pos = (ring.read_pos + 1) % kRingSize;
    return flag;
}

void analyse_stress(const char* word) {
    while (const StressPrefix* row = known_prefix_of(word)) {
        for (int i = 0; i < row->flag_count; ++i) push_stress(row->flags[i]);
        word += std::strlen(row->prefix);
        if (*word == '\0') return;  // the prefixes are the whole word
    }
    push_stress(1);  // the first syllable after the known prefixes
}

void start_word(const char* word) {
    auto& s = translation_state;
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

void begin_syllable() {
    auto& s = translation_state;
    s.syllable_stressed = pop_stress(s.syllable_stressed);
    ++s.syllable_count;
}

void advance_syllables() {
    for (const char* at = yytext; *at != '\0'; ++at) advance_syllables_over(static_cast<unsigned char>(*at));
}

void emit_syllable_mark() { emit_string(translation_state.syllable_stressed == 1 ? "+" : "-"); }

