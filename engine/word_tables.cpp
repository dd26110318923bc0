// The three word tables: building them from the built-in lists and the user
// words, emptying them, and the indexed lookups.
#include "word_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "case_emit.h"
#include "output_stage.h"
#include "stress.h"
#include "trace.h"
#include "translate.h"
#include "translation_state.h"

namespace {

[[noreturn]] void out_of_memory() {
    std::perror("Word");
    std::exit(-1);
}

char lowered(char c) { return static_cast<char>(to_ascii_lower(static_cast<unsigned char>(c))); }

void lower_in_place(char* text) {
    for (; *text != '\0'; ++text) *text = lowered(*text);
}


// Hash of the chain number and the first `chain` characters of a text that
// are not white space, lowered; false when the text has fewer. Over a key it
// gives the key's own hash, and for any text whose first characters a key of
// that chain could match, the same hash as that key.
bool hash_of_text(const char* text, int chain, unsigned& hash) {
    unsigned h = 2166136261u ^ static_cast<unsigned>(chain);
    for (int taken = 0; taken < chain; ++text) {
        const unsigned c = kFoldedByte[static_cast<unsigned char>(*text)];
        if (c > 0xFF) {
            if (c == kEndMark) return false;
            continue;  // white space
        }
        h = (h ^ c) * 16777619u;
        ++taken;
    }
    hash = h ^ (h >> 15);
    return true;
}

unsigned bucket_of(const WordTable& table, unsigned hash) { return hash & static_cast<unsigned>(table.buckets.size() - 1); }

void add_entry(WordTable& table, char* key, char* replacement, bool owned) {
    auto* entry = static_cast<WordEntry*>(std::malloc(sizeof(WordEntry)));
    if (entry == nullptr) out_of_memory();
    const int chain = chain_of_length(std::strlen(key));
    entry->replacement = replacement;
    entry->key = key;
    entry->owned = owned;
    entry->chain = static_cast<unsigned char>(chain);
    entry->next = table.chains[chain];
    table.chains[chain] = entry;
    // A key with white space can never be found; its hash only has to exist.
    if (!hash_of_text(key, chain, entry->hash)) entry->hash = 0;
    entry->next_in_bucket = nullptr;
}

void clear_table(WordTable& table) {
    for (auto& head : table.chains) {
        for (WordEntry* entry = head; entry != nullptr;) {
            WordEntry* older = entry->next;
            if (entry->owned) {
                std::free(entry->key);
                std::free(entry->replacement);
            }
            std::free(entry);
            entry = older;
        }
        head = nullptr;
    }
    table.buckets.clear();
    std::fill(std::begin(table.short_prefix_chains), std::end(table.short_prefix_chains), 0);
    std::fill(std::begin(table.third_letter_blocks), std::end(table.third_letter_blocks), 0);
    table.three_letter_chains.clear();
    table.four_letter_codes.clear();
    table.four_letter_chains.clear();
}

// The letter numbers of the key's first (up to four) characters, up to the
// first that is no letter; returns how many.
int leading_letters(const char* key, int (&letters)[4]) {
    int count = 0;
    while (count < 4 && (letters[count] = kLetterNumber[static_cast<unsigned char>(key[count])]) >= 0) ++count;
    return count;
}

void add_four_letter_prefix(WordTable& table, std::uint32_t code, std::uint64_t chains) {
    const auto last_slot = static_cast<std::uint32_t>(table.four_letter_codes.size() - 1);
    std::uint32_t slot = first_slot_of(code, last_slot);
    while (table.four_letter_codes[slot] != 0 && table.four_letter_codes[slot] != code + 1) slot = (slot + 1) & last_slot;
    table.four_letter_codes[slot] = code + 1;
    table.four_letter_chains[slot] |= chains;
}

// Marks the key's chain at each of its letter prefixes. A key that matches
// a text begins with the text's first letters, so a chain left unmarked at
// them holds no key the text can match.
void index_letter_prefixes(WordTable& table) {
    constexpr int kLetters = WordTable::kLetters;
    int blocks = 1;  // block 0 stays all zeros
    size_t four_letter_keys = 0;
    for (const WordEntry* head : table.chains) {
        for (const WordEntry* entry = head; entry != nullptr; entry = entry->next) {
            int letters[4];
            const int count = leading_letters(entry->key, letters);
            if (count < 3) continue;
            auto& block = table.third_letter_blocks[kLetters * letters[0] + letters[1]];
            if (block == 0) block = static_cast<std::uint16_t>(blocks++);
            four_letter_keys += count >= 4;
        }
    }
    table.three_letter_chains.assign(static_cast<size_t>(kLetters * blocks), 0);
    // A walk may reach four letters through a key such as "abc-d", with
    // no key of four letters in the table: the hash table is never empty.
    size_t slots = 16;  // at most half of them taken
    while (slots < 2 * four_letter_keys) slots *= 2;
    table.four_letter_codes.assign(slots, 0);
    table.four_letter_chains.assign(slots, 0);
    for (const WordEntry* head : table.chains) {
        for (const WordEntry* entry = head; entry != nullptr; entry = entry->next) {
            const std::uint64_t chains = chain_bits(entry->chain);
            int letters[4];
            const int count = leading_letters(entry->key, letters);
            if (count >= 1) table.short_prefix_chains[letters[0]] |= chains;
            if (count < 2) continue;
            const int pair = kLetters * letters[0] + letters[1];
            table.short_prefix_chains[two_letter_code(letters[0], letters[1])] |= chains;
            if (count < 3) continue;
            table.three_letter_chains[kLetters * table.third_letter_blocks[pair] + letters[2]] |= chains;
            if (count < 4) continue;
            add_four_letter_prefix(table, static_cast<std::uint32_t>((pair * kLetters + letters[2]) * kLetters + letters[3]), chains);
        }
    }
    for (int first = 0; first < kLetters; ++first) {
        const std::uint64_t one_letter_key = table.short_prefix_chains[first] & chain_bits(1);
        for (int second = 0; second < kLetters; ++second) table.short_prefix_chains[two_letter_code(first, second)] |= one_letter_key;
    }
}

// Hangs every entry into its hash bucket, newest first within a chain as in
// the chain itself, with buckets enough for one entry each, and indexes
// the letter prefixes.
void index_table(WordTable& table) {
    index_letter_prefixes(table);
    size_t entries = 0;
    for (const WordEntry* head : table.chains) {
        for (const WordEntry* entry = head; entry != nullptr; entry = entry->next) ++entries;
    }
    size_t bucket_count = 16;
    while (bucket_count < entries) bucket_count *= 2;
    table.buckets.assign(bucket_count, nullptr);
    std::vector<WordEntry*> last(bucket_count, nullptr);
    for (WordEntry* head : table.chains) {
        for (WordEntry* entry = head; entry != nullptr; entry = entry->next) {
            const unsigned bucket = bucket_of(table, entry->hash);
            (last[bucket] ? last[bucket]->next_in_bucket : table.buckets[bucket]) = entry;
            last[bucket] = entry;
        }
    }
}

// Lowers every key and replacement of the list in place and adds entries
// that borrow them, in list order, so a later row wins.
void add_builtin_list(BuiltinPair* list, WordTable& table) {
    for (BuiltinPair* pair = list; pair->key[0] != '\0'; ++pair) {
        lower_in_place(pair->key);
        lower_in_place(pair->replacement);
        add_entry(table, pair->key, pair->replacement, false);
    }
}

// A lowered copy the table owns.
char* lowered_copy(const std::string& text) {
    char* copy = strdup(text.c_str());
    if (copy == nullptr) out_of_memory();
    lower_in_place(copy);
    return copy;
}

// The newest entry of the chain whose key keys_equal accepts for the text,
// among those that share the text's hash.
[[gnu::noinline]] const WordEntry* find_hashed_entry(const WordTable& table, int chain, const char* text) {
    unsigned hash = 0;
    if (table.buckets.empty() || !hash_of_text(text, chain, hash)) return nullptr;
    for (const WordEntry* entry = table.buckets[bucket_of(table, hash)]; entry != nullptr; entry = entry->next_in_bucket) {
        if (entry->hash == hash && entry->chain == chain && keys_equal(entry->key, text)) return entry;
    }
    return nullptr;
}

[[gnu::noinline]] bool emit_hit(const WordEntry* entry, int trace_number, const char* trace_name) {
    if (entry == nullptr) return false;
    trace_rule(trace_number, trace_name);
    emit_replacement(entry->replacement);
    advance_syllables();
    return true;
}

// Emits the entry a walk of the chain would find (the newest whose key
// keys_equal accepts for the text), if there is one.
inline bool emit_found_entry(const WordTable& table, int chain, const char* text, int trace_number, const char* trace_name) {
    return may_hold(table, chain, text) && emit_hit(find_hashed_entry(table, chain, text), trace_number, trace_name);
}

}  // namespace

bool may_begin_a_key(const WordTable& table, const char* text) { return chains_by_letters(table, text) != 0; }

std::uint64_t two_word_lengths_that_may_hold(const WordTable& table, const char* text) {
    // Most words begin no key at all: then no length of the two words can
    // hold one, and the white space need not be counted.
    if (!may_begin_a_key(table, text)) return 0;
    int letters = 0;
    while (is_ascii_letter(static_cast<unsigned char>(text[letters]))) ++letters;
    int spaces = 0;
    while (is_white_space(static_cast<unsigned char>(text[letters + spaces]))) ++spaces;
    if (letters == 0 || spaces == 0 || spaces > 40 || !is_ascii_letter(static_cast<unsigned char>(text[letters + spaces])))
        return kEveryChain;
    // Every such prefix that reaches into the second word has the same two
    // leading letters, so the chains of that prefix serve them all (chain 2
    // and up: two letters at least); n characters hold n - spaces of the
    // chain's count, and chain 20's bits stay within 63 after the shift.
    const int first = kLetterNumber[static_cast<unsigned char>(text[0])];
    const int second = kLetterNumber[static_cast<unsigned char>(letters > 1 ? text[1] : text[letters + spaces])];
    const std::uint64_t chains = table.short_prefix_chains[two_letter_code(first, second)];
    return (chains & ~std::uint64_t{0x3}) << spaces;
}

void clear_word_tables() {
    clear_table(translation_state.full_words);
    clear_table(translation_state.part_words);
    clear_table(translation_state.double_words);
    translation_state.tables_built = false;
    translation_state.tables_built_with.reset();
}

void build_word_tables(const std::vector<UserPair>& user_pairs) {
    auto& s = translation_state;
    clear_word_tables();
    add_builtin_list(builtin_full_words, s.full_words);
    add_builtin_list(builtin_double_words, s.double_words);
    add_builtin_list(builtin_part_words, s.part_words);
    for (const auto& pair : user_pairs) {
        add_entry(pair.part_word ? s.part_words : s.full_words, lowered_copy(pair.key), lowered_copy(pair.replacement), true);
    }
    for (auto* table : {&s.full_words, &s.part_words, &s.double_words}) index_table(*table);
    ++s.table_builds;
}

void set_user_word_source(std::function<UserPairList()> source) { translation_state.user_word_source = std::move(source); }

void refresh_word_tables() {
    auto& s = translation_state;
    UserPairList pairs = s.user_word_source ? s.user_word_source() : nullptr;
    // The tables are only read while a translation runs, so tables built
    // from the same list are the tables a rebuild would give.
    if (s.tables_built && pairs == s.tables_built_with) return;
    static const std::vector<UserPair> kNoPairs;
    build_word_tables(pairs ? *pairs : kNoPairs);
    s.tables_built_with = std::move(pairs);
    s.tables_built = true;
}

void lower_engine_text(std::string& text) {
    for (char& c : text) c = lowered(c);
}

bool lookup_full_word(const char* text, int length) {
    if (translation_state.trace_syllables) emit_string("*");
    if (emit_found_entry(translation_state.full_words, chain_of_length(length), text, 0, "translate")) return true;
    start_word(text);
    return false;
}

bool lookup_part_word(const char* text, int length) {
    return emit_found_entry(translation_state.part_words, chain_of_length(length), text, 1, "part");
}

bool lookup_double_word(const char* text) {
    size_t letters = 0;
    for (const char* at = text; *at != '\0'; ++at) {
        if (!is_white_space(static_cast<unsigned char>(*at))) ++letters;
    }
    return emit_found_entry(translation_state.double_words, chain_of_length(letters), text, 2, "doubleword");
}
