// The three word tables: building them from the built-in lists and the user
// words, emptying them, and the indexed lookups.
#include "word_tables.h"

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

static_assert(WordTable::kStartSlots == 1u << 10);

// The start slot of the first characters of a text, white space skipped, as
// a key of the chain would fill it (0 for characters a short key lacks);
// false when the text is too short for any key of the chain.
bool start_slot_of_text(const char* text, int chain, unsigned& slot) {
    unsigned leading[2] = {0, 0};
    for (int taken = 0; taken < chain && taken < 2; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        if (c == '\0') return false;
        if (is_white_space(c)) continue;
        leading[taken++] = c;
    }
    slot = start_slot(leading[0], leading[1]);
    return true;
}

// Sets the key's bit in the prefix index.
void index_prefix(WordTable& table, int chain, const char* key) {
    std::uint32_t prefix = 0;
    if (!prefix_of_text(key, chain < kPrefixChars ? chain : kPrefixChars, prefix)) return;  // never found
    if (table.prefix_bits.empty()) table.prefix_bits.assign((size_t{1} << WordTable::kPrefixSlotBits) / 64, 0);
    const unsigned slot = prefix_slot(chain, prefix);
    table.prefix_bits[slot >> 6] |= std::uint64_t{1} << (slot & 63);
}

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
    unsigned slot = 0;
    start_slot_of_text(key, chain, slot);  // a key too short for it can never be found
    entry->start_slot = static_cast<unsigned short>(slot);
    table.chains_by_start[slot] |= 1u << chain;
    index_prefix(table, chain, key);
}

void clear_table(WordTable& table) {
    for (auto& head : table.chains) {
        for (WordEntry* entry = head; entry != nullptr;) {
            WordEntry* older = entry->next;
            table.chains_by_start[entry->start_slot] = 0;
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
    table.prefix_bits.clear();
}

// Hangs every entry into its hash bucket, newest first within a chain as in
// the chain itself, with buckets enough for one entry each.
void index_table(WordTable& table) {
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
    return may_hold(table, chain, text) && prefix_may_hold(table, chain, text) &&
           emit_hit(find_hashed_entry(table, chain, text), trace_number, trace_name);
}

}  // namespace

[[gnu::noinline]] bool may_hold_spaced(const WordTable& table, int chain, const char* text) {
    unsigned slot = 0;
    return start_slot_of_text(text, chain, slot) && chain_starts_with(table, chain, slot);
}

// Four bytes read from memory in the order prefix_of_text numbers them.
std::uint32_t little_endian(std::uint32_t bytes) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_bswap32(bytes);
#else
    return bytes;
#endif
}

bool prefix_of_text(const char* text, int count, std::uint32_t& prefix) {
    std::uint32_t value = 0;
    for (int taken = 0; taken < count; ++text) {
        const unsigned c = kFoldedByte[static_cast<unsigned char>(*text)];
        if (c > 0xFF) {
            if (c == kEndMark) return false;
            continue;  // white space
        }
        value |= c << (8 * taken++);
    }
    prefix = value;
    return true;
}

std::uint64_t narrowed_by_prefix(const WordTable& table, const char* text, std::uint64_t lengths) {
    if (table.prefix_bits.empty()) return lengths;
    // The first four characters, lowered as letters are (the lengths that
    // reach past the run's end need no characters from there).
    std::uint32_t four = 0;
    std::memcpy(&four, text, sizeof four);
    four = little_endian(four) | 0x20202020u;
    const auto has_prefix = [&](int chain, std::uint32_t prefix) {
        const unsigned slot = prefix_slot(chain, prefix);
        return (table.prefix_bits[slot >> 6] >> (slot & 63)) & 1u;
    };
    constexpr int kLongest = WordTable::kChains - 1;
    std::uint64_t kept = 0;
    for (std::uint64_t rest = lengths & ((std::uint64_t{1} << kLongest) - 1); rest != 0; rest &= rest - 1) {
        const int n = __builtin_ctzll(rest);
        const std::uint32_t prefix = n < kPrefixChars ? four & ((1u << (8 * n)) - 1) : four;
        if (has_prefix(n, prefix)) kept |= std::uint64_t{1} << n;
    }
    const std::uint64_t long_lengths = lengths & (~std::uint64_t{0} << kLongest);
    if (long_lengths != 0 && has_prefix(kLongest, four)) kept |= long_lengths;
    return kept;
}

std::uint64_t two_word_lengths_that_may_hold(const WordTable& table, const char* text) {
    constexpr std::uint64_t kEvery = ~std::uint64_t{0};
    // Most words begin no key at all: then no length of the two words can
    // hold one, and the white space need not be counted.
    const unsigned first = static_cast<unsigned char>(text[0]);
    const unsigned next = static_cast<unsigned char>(text[1]);
    if (is_ascii_letter(first) && is_ascii_letter(next) && table.chains_by_start[start_slot(first, next)] == 0) return 0;
    int letters = 0;
    while (is_ascii_letter(static_cast<unsigned char>(text[letters]))) ++letters;
    int spaces = 0;
    while (is_white_space(static_cast<unsigned char>(text[letters + spaces]))) ++spaces;
    if (letters == 0 || spaces == 0 || spaces > 40 || !is_ascii_letter(static_cast<unsigned char>(text[letters + spaces])))
        return kEvery;
    // Every such prefix that reaches into the second word has the same two
    // leading characters that are not white space, so one start slot
    // serves them all; n characters hold n - spaces of the chain's count.
    const unsigned second = static_cast<unsigned char>(letters > 1 ? text[1] : text[letters + spaces]);
    const unsigned chains = table.chains_by_start[start_slot(static_cast<unsigned char>(text[0]), second)];
    constexpr int kLongest = WordTable::kChains - 1;
    std::uint64_t lengths = static_cast<std::uint64_t>(chains & ((1u << kLongest) - 4)) << spaces;  // chains 2 .. kLongest - 1
    if ((chains >> kLongest) & 1u) lengths |= kEvery << (kLongest + spaces);
    return lengths;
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
