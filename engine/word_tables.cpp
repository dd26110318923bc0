// The three word tables: building them from the built-in lists and the user
// words, emptying them, and the indexed lookups.
#include "word_tables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "byte_vectors.h"
#include "case_emit.h"
#include "output_stage.h"
#include "stress.h"
#include "trace.h"
#include "translate.h"
#include "translation_state.h"

namespace {

constexpr int kLongChain = WordTable::kChains - 1;

char lowered(char c) { return static_cast<char>(to_ascii_lower(static_cast<unsigned char>(c))); }

void lower_in_place(char* text) {
    for (; *text != '\0'; ++text) *text = lowered(*text);
}

// Eight bytes with 'A' to 'Z' lowered: within each byte, below 0x80, the
// sums set the top bit from 'A' on and from after 'Z' on.
std::uint64_t lowered_letters(std::uint64_t bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    const std::uint64_t low_bits = bytes & (0x7F * kOnes);
    const std::uint64_t from_a = low_bits + (0x80 - 'A') * kOnes;
    const std::uint64_t after_z = low_bits + (0x80 - 'Z' - 1) * kOnes;
    const std::uint64_t upper = from_a & ~after_z & ~bytes & (0x80 * kOnes);
    return bytes | (upper >> 2);
}

using byte_vectors::as_bytes;
using byte_vectors::Bytes16;
using byte_vectors::first_nonzero;
using byte_vectors::load16;

Bytes16 lowered16(Bytes16 bytes) {
    const Bytes16 upper = as_bytes(static_cast<Bytes16>(bytes - 'A') < 26);
    return bytes | (upper & 0x20);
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

// Chains and indexes come later (index_table).
void add_entry(WordTable& table, const char* key, size_t key_length, const char* replacement) {
    table.entries.push_back({replacement, nullptr, key, nullptr, 0, static_cast<unsigned char>(chain_of_length(key_length))});
}

// The hash hash_of_text gives any text a key of a chain below 20 matches: a
// lowered key without white space is its own folded text. (A key with white
// space can never be found; its hash only has to exist.)
unsigned hash_of_key(const char* key, int chain) {
    unsigned h = 2166136261u ^ static_cast<unsigned>(chain);
    for (int i = 0; i < chain; ++i) h = (h ^ static_cast<unsigned char>(key[i])) * 16777619u;
    return h ^ (h >> 15);
}

// The letter numbers of the key's first (up to four) characters, up to the
// first that is no letter; returns how many.
int leading_letters(const char* key, int (&letters)[4]) {
    const auto number = [key](int at) { return kLetterNumber[static_cast<unsigned char>(key[at])]; };
    if ((letters[0] = number(0)) < 0) return 0;
    if ((letters[1] = number(1)) < 0) return 1;
    if ((letters[2] = number(2)) < 0) return 2;
    return (letters[3] = number(3)) < 0 ? 3 : 4;
}

void add_four_letter_prefix(WordTable& table, std::uint32_t code, std::uint64_t chains) {
    const auto last_slot = static_cast<std::uint32_t>(table.four_letter_codes.size() - 1);
    std::uint32_t slot = first_slot_of(code, last_slot);
    while (table.four_letter_codes[slot] != 0 && table.four_letter_codes[slot] != code + 1) slot = (slot + 1) & last_slot;
    table.four_letter_codes[slot] = code + 1;
    table.four_letter_chains[slot] |= chains;
}

// Sizes the indexes for the table's entries, all zeros.
void allocate_indexes(WordTable& table) {
    const size_t entries = table.entries.size();
    size_t bucket_count = 16;  // one entry a bucket
    while (bucket_count < entries) bucket_count *= 2;
    table.buckets.assign_zeros(bucket_count);
    // Room for a block for every two letters that keys begin with, at most
    // one a key; block 0 stays all zeros.
    table.three_letter_chains.assign_zeros(WordTable::kLetters * (std::min<size_t>(WordTable::kPairs, entries) + 1));
    // A walk may reach four letters through a key such as "abc-d", with
    // no key of four letters in the table: the hash table is never empty.
    size_t slots = 16;  // at most two thirds of them taken
    while (2 * slots < 3 * entries) slots *= 2;
    table.four_letter_codes.assign_zeros(slots);
    table.four_letter_chains.assign_zeros(slots);
}

// Hangs the entry at the head of its chain and, below chain 20, of its hash
// bucket: taken oldest first, each chain and each bucket lists its entries
// newest first.
void link_entry(WordTable& table, WordEntry& entry) {
    entry.next = table.chains[entry.chain];
    table.chains[entry.chain] = &entry;
    entry.next_in_bucket = nullptr;
    entry.hash = 0;
    if (entry.chain == kLongChain) return;
    entry.hash = hash_of_key(entry.key, entry.chain);
    WordEntry*& head = table.buckets[bucket_of(table, entry.hash)];
    entry.next_in_bucket = head;
    head = &entry;
}

// Marks the key's chain at each of its letter prefixes. A key that matches
// a text begins with the text's first letters, so a chain left unmarked at
// them holds no key the text can match.
void index_letter_prefixes(WordTable& table, const WordEntry& entry, int& blocks) {
    constexpr int kLetters = WordTable::kLetters;
    const std::uint64_t chains = chain_bits(entry.chain);
    int letters[4];
    const int count = leading_letters(entry.key, letters);
    if (count >= 1) table.short_prefix_chains[letters[0]] |= chains;
    if (count < 2) return;
    const int pair = kLetters * letters[0] + letters[1];
    table.short_prefix_chains[two_letter_code(letters[0], letters[1])] |= chains;
    if (count < 3) return;
    auto& block = table.third_letter_blocks[pair];
    if (block == 0) block = static_cast<std::uint16_t>(blocks++);
    table.three_letter_chains[kLetters * block + letters[2]] |= chains;
    if (count < 4) return;
    add_four_letter_prefix(table, static_cast<std::uint32_t>((pair * kLetters + letters[2]) * kLetters + letters[3]), chains);
}

// A two-letter prefix also stands for the one-letter key it begins with.
void spread_one_letter_keys(WordTable& table) {
    constexpr int kLetters = WordTable::kLetters;
    for (int first = 0; first < kLetters; ++first) {
        const std::uint64_t one_letter_key = table.short_prefix_chains[first] & chain_bits(1);
        for (int second = 0; second < kLetters; ++second) table.short_prefix_chains[two_letter_code(first, second)] |= one_letter_key;
    }
}

bool has_white_space(std::string_view key) {
    size_t at = 0;
    if constexpr (byte_vectors::kMachineVectors) {
        for (; at + 16 <= key.size(); at += 16) {
            const Bytes16 sixteen = load16(key.data() + at);
            const auto white = (sixteen == ' ') | (static_cast<Bytes16>(sixteen - '\t') < 5);
            if (first_nonzero(as_bytes(white)) != 16) return true;
        }
    }
    return std::any_of(key.begin() + static_cast<std::ptrdiff_t>(at), key.end(),
                       [](char c) { return is_white_space(static_cast<unsigned char>(c)); });
}

// The characters two texts share at their start.
size_t shared_length(std::string_view a, std::string_view b) {
    return static_cast<size_t>(std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin());
}

bool begins_with(const LongKey& key, const LongKey& prefix) {
    return prefix.length < key.length && std::memcmp(key.key, prefix.key, prefix.length) == 0;
}

// Sorts by merging runs of doubling length through a second array, keeping
// the order of equal items: in far less code than std::sort or
// std::stable_sort (which the WebAssembly module has no room for).
template <class Item, class Less>
void sort_keeping_order(std::vector<Item>& items, Less less) {
    std::vector<Item> merged(items.size());
    for (size_t run = 1; run < items.size(); run *= 2) {
        for (size_t first = 0; first < items.size(); first += 2 * run) {
            const auto at = [&](size_t i) { return items.begin() + static_cast<std::ptrdiff_t>(std::min(i, items.size())); };
            std::merge(at(first), at(first + run), at(first + run), at(first + 2 * run),
                       merged.begin() + static_cast<std::ptrdiff_t>(first), less);
        }
        items.swap(merged);
    }
}

// The index of chain 20 (see LongKey). A key with white space is left out:
// no text it is compared with has white space where the key has it.
void index_long_keys(WordTable& table) {
    auto& keys = table.long_keys;
    for (const WordEntry* entry = table.chains[kLongChain]; entry != nullptr; entry = entry->next) {
        const std::string_view key(entry->key);
        if (!has_white_space(key)) keys.push_back({entry->key, static_cast<std::uint32_t>(key.size()), -1, -1, entry});
    }
    if (keys.empty()) return;
    const auto text_of = [](const LongKey& key) { return std::string_view(key.key, key.length); };
    // The chain is newest first, and the sort keeps the order of equal keys,
    // so the newest entry of a key stays.
    sort_keeping_order(keys, [&](const LongKey& a, const LongKey& b) { return text_of(a) < text_of(b); });
    keys.erase(std::unique(keys.begin(), keys.end(), [&](const LongKey& a, const LongKey& b) { return text_of(a) == text_of(b); }),
               keys.end());
    // In byte order a key comes after every key it begins with, and the keys
    // a key begins with are those on the stack of the keys before it that
    // its predecessors began with.
    std::vector<std::int32_t> open;
    std::vector<std::uint32_t> depth(keys.size(), 0);
    for (size_t i = 0; i < keys.size(); ++i) {
        while (!open.empty() && !begins_with(keys[i], keys[open.back()])) open.pop_back();
        if (!open.empty()) {
            // Jumps as in a skew-binary list: equal jumps from the parent
            // and from its jump add up to one twice as long.
            const std::int32_t parent = open.back();
            const std::int32_t up = keys[parent].jump;
            keys[i].parent = parent;
            keys[i].jump = up >= 0 && keys[up].jump >= 0 && depth[parent] - depth[up] == depth[up] - depth[keys[up].jump]
                               ? keys[up].jump
                               : parent;
            depth[i] = depth[parent] + 1;
            keys[i].newest = std::max(keys[i].newest, keys[parent].newest);  // the later in `entries`
        }
        open.push_back(static_cast<std::int32_t>(i));
    }
    table.long_keys_shared = static_cast<std::uint32_t>(shared_length(text_of(keys.front()), text_of(keys.back())));
}

// Links the entries into their chains, once all are added (until then the
// vector may move them), and builds the indexes.
void index_table(WordTable& table) {
    allocate_indexes(table);
    int blocks = 1;  // block 0 stays all zeros
    for (WordEntry& entry : table.entries) {
        link_entry(table, entry);
        index_letter_prefixes(table, entry, blocks);
    }
    spread_one_letter_keys(table);
    index_long_keys(table);
}

size_t rows_of(const BuiltinPair* list) {
    size_t rows = 0;
    while (list[rows].key[0] != '\0') ++rows;
    return rows;
}

// Lowers every key and replacement of the list in place and adds entries
// that borrow them, in list order, so a later row wins.
void add_builtin_list(BuiltinPair* list, WordTable& table) {
    for (BuiltinPair* pair = list; pair->key[0] != '\0'; ++pair) {
        lower_in_place(pair->key);
        lower_in_place(pair->replacement);
        add_entry(table, pair->key, std::strlen(pair->key), pair->replacement);
    }
}

std::uint64_t load8(const char* from) {
    std::uint64_t eight;
    std::memcpy(&eight, from, 8);
    return eight;
}

void store8(char* to, std::uint64_t eight) { std::memcpy(to, &eight, 8); }

// Copies the text lowered, followed by a NUL, eight characters at a time,
// the last eight overlapping those before; a short text as two halves that
// may overlap. Inline: it runs twice for each user pair.
[[gnu::always_inline]] inline void copy_lowered(const char* from, size_t length, char* to) {
    to[length] = '\0';
    if (length >= 8) {
        for (size_t at = 0; at + 8 < length; at += 8) store8(to + at, lowered_letters(load8(from + at)));
        store8(to + length - 8, lowered_letters(load8(from + length - 8)));
    } else if (length >= 4) {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, from, 4);
        std::memcpy(&last, from + length - 4, 4);
        const std::uint64_t eight = lowered_letters(first | std::uint64_t{last} << 32);
        first = static_cast<std::uint32_t>(eight);
        last = static_cast<std::uint32_t>(eight >> 32);
        std::memcpy(to + length - 4, &last, 4);
        std::memcpy(to, &first, 4);
    } else {
        for (size_t at = 0; at < length; ++at) to[at] = lowered(from[at]);
    }
}

// The user pairs' entries for the table, with lowered copies of their
// texts in one block the table owns.
void add_user_pairs(const std::vector<UserPair>& pairs, bool part_words, WordTable& table) {
    size_t bytes = 0;
    for (const auto& pair : pairs) {
        if (pair.part_word == part_words) bytes += pair.key.size() + pair.replacement.size() + 2;
    }
    table.user_texts.reset(new char[bytes]);
    char* free = table.user_texts.get();
    const auto copy = [&free](std::string_view text) {
        char* const copied = free;
        copy_lowered(text.data(), text.size(), copied);
        free += text.size() + 1;
        return static_cast<const char*>(copied);
    };
    for (const auto& pair : pairs) {
        if (pair.part_word != part_words) continue;
        const char* const key = copy(pair.key);
        add_entry(table, key, pair.key.size(), copy(pair.replacement));
    }
}

void fill_word_tables(const std::vector<UserPair>& user_pairs) {
    auto& s = translation_state;
    size_t user_part_words = 0;
    for (const auto& pair : user_pairs) user_part_words += pair.part_word;
    s.full_words.entries.reserve(rows_of(builtin_full_words) + user_pairs.size() - user_part_words);
    s.part_words.entries.reserve(rows_of(builtin_part_words) + user_part_words);
    s.double_words.entries.reserve(rows_of(builtin_double_words));
    add_builtin_list(builtin_full_words, s.full_words);
    add_builtin_list(builtin_double_words, s.double_words);
    add_builtin_list(builtin_part_words, s.part_words);
    add_user_pairs(user_pairs, false, s.full_words);
    add_user_pairs(user_pairs, true, s.part_words);
    for (auto* table : {&s.full_words, &s.part_words, &s.double_words}) index_table(*table);
}

// The newest entry of chains 0 to 19 whose key keys_equal accepts for the
// text, among those that share the text's hash.
[[gnu::noinline]] const WordEntry* find_hashed_entry(const WordTable& table, int chain, const char* text) {
    unsigned hash = 0;
    if (table.buckets.empty() || !hash_of_text(text, chain, hash)) return nullptr;
    for (const WordEntry* entry = table.buckets[bucket_of(table, hash)]; entry != nullptr; entry = entry->next_in_bucket) {
        if (entry->hash == hash && entry->chain == chain && keys_equal(entry->key, text)) return entry;
    }
    return nullptr;
}

// How many characters from `from` on, up to `limit`, the key and the text
// lowered have in common, sixteen at a time.
[[gnu::always_inline]] inline size_t common_length(const char* key, const char* text, size_t from, size_t limit) {
    const auto differ = [&](size_t at) { return load16(key + at) ^ lowered16(load16(text + at)); };
    const auto first_in = [](Bytes16 bytes) { return static_cast<size_t>(first_nonzero(bytes)); };
    size_t at = from;
    if constexpr (byte_vectors::kMachineVectors) {
        // Two sixteens at a go, as long keys are long.
        for (; at + 32 <= limit; at += 32) {
            const Bytes16 first = differ(at);
            const Bytes16 second = differ(at + 16);
            if (first_in(first | second) == 16) continue;
            const size_t in_first = first_in(first);
            return at + (in_first != 16 ? in_first : 16 + first_in(second));
        }
        for (; at + 16 <= limit; at += 16) {
            const size_t first = first_in(differ(at));
            if (first != 16) return at + first;
        }
    }
    while (at < limit && key[at] == lowered(text[at])) ++at;
    return at;
}

// A long key against the text (`length` characters, ending in a NUL).
struct KeyOrder {
    enum Place { Before, After, WhiteSpace } place;  // the key's place: at or before the text, after it
    size_t common;  // characters the two have in common at their start
};

[[gnu::noinline]] KeyOrder place_of(const LongKey& key, const char* text, size_t length, size_t from) {
    const size_t common = common_length(key.key, text, from, std::min<size_t>(key.length, length));
    if (common == key.length) return {KeyOrder::Before, common};  // the key begins the text
    const auto c = static_cast<unsigned char>(text[common]);
    if (is_white_space(c)) return {KeyOrder::WhiteSpace, common};
    // The end of the text (or its NUL) sorts before every character.
    const bool text_goes_on = common < length && c != '\0';
    const bool key_before = text_goes_on && static_cast<unsigned char>(key.key[common]) < to_ascii_lower(c);
    return {key_before ? KeyOrder::Before : KeyOrder::After, common};
}

// The newest entry among the key and its parents that begin the text, which
// has `common` characters in common with the key.
const WordEntry* newest_beginning(const std::vector<LongKey>& keys, std::int32_t at, size_t common) {
    while (at >= 0 && keys[at].length > common) {
        const std::int32_t jump = keys[at].jump;
        at = jump >= 0 && keys[jump].length > common ? jump : keys[at].parent;
    }
    return at >= 0 ? keys[at].newest : nullptr;
}

// The walk of chain 20 itself, for a text with white space, which the long
// keys' search compares whole. The lookups of single words never come here.
const WordEntry* walk_long_chain(const WordTable& table, const char* text) {
    for (const WordEntry* entry = table.chains[kLongChain]; entry != nullptr; entry = entry->next) {
        if (keys_equal(entry->key, text)) return entry;
    }
    return nullptr;
}

// The newest entry of chain 20 whose key begins the text, as keys_equal
// compares: the last key at or before the text, found by halves (every key
// between two bounds shares with the text what both bounds share with it),
// and the parent of it that begins the text.
[[gnu::noinline]] const WordEntry* find_long_key_entry(const WordTable& table, const char* text, size_t length) {
    const auto& keys = table.long_keys;
    if (keys.empty()) return nullptr;
    const KeyOrder first = place_of(keys.front(), text, length, 0);
    if (first.place == KeyOrder::WhiteSpace) return walk_long_chain(table, text);
    if (first.place == KeyOrder::After) return nullptr;
    auto low = std::int32_t{0};
    size_t low_common = first.common;
    const auto high_end = static_cast<std::int32_t>(keys.size() - 1);
    const KeyOrder last = place_of(keys.back(), text, length, std::min<size_t>(first.common, table.long_keys_shared));
    if (last.place == KeyOrder::WhiteSpace) return walk_long_chain(table, text);
    if (last.place == KeyOrder::Before) return newest_beginning(keys, high_end, last.common);
    std::int32_t high = high_end;
    size_t high_common = last.common;
    while (high - low > 1) {
        const std::int32_t middle = low + (high - low) / 2;
        const KeyOrder order = place_of(keys[middle], text, length, std::min(low_common, high_common));
        if (order.place == KeyOrder::WhiteSpace) return walk_long_chain(table, text);
        if (order.place == KeyOrder::Before) {
            low = middle;
            low_common = order.common;
        } else {
            high = middle;
            high_common = order.common;
        }
    }
    return newest_beginning(keys, low, low_common);
}

[[gnu::noinline]] bool emit_hit(const WordEntry* entry, int trace_number, const char* trace_name) {
    if (entry == nullptr) return false;
    trace_rule(trace_number, trace_name);
    emit_replacement(entry->replacement);
    advance_syllables();
    return true;
}

// Emits the entry a walk of the chain would find (the newest whose key
// keys_equal accepts for the text of `length` characters), if there is one.
inline bool emit_found_entry(const WordTable& table, int chain, const char* text, size_t length, int trace_number,
                             const char* trace_name) {
    if (!may_hold(table, chain, text)) return false;
    const WordEntry* found = chain == kLongChain ? find_long_key_entry(table, text, length) : find_hashed_entry(table, chain, text);
    return emit_hit(found, trace_number, trace_name);
}

}  // namespace

std::uint64_t two_words_found(const WordTable& table, const char* text, std::uint64_t chains) {
    const auto at = [text](int i) { return static_cast<unsigned char>(text[i]); };
    int first = 0;
    while (is_ascii_letter(at(first))) ++first;
    int spaces = 0;
    while (is_white_space(at(first + spaces))) ++spaces;
    int second = 0;
    while (is_ascii_letter(at(first + spaces + second))) ++second;
    if (first == 0 || spaces == 0 || second == 0) return kEveryChain;
    // Two words are one length only: all of both, and the white space
    // between them. Where the chain may hold a key for them, a key of 20
    // letters or more may be shorter than them (it need only begin them),
    // and the text here ends in no NUL for the sorted keys' search; those
    // are left to the lookup.
    const int length = first + spaces + second;
    const std::uint64_t bit = std::uint64_t{1} << std::min(length, 63);
    const int chain = chain_of_length(static_cast<size_t>(first + second));
    if ((chains & chain_bits(chain)) == 0) return 0;
    return chain == kLongChain || find_hashed_entry(table, chain, text) != nullptr ? bit : 0;
}

void clear_word_tables() {
    for (auto* table : {&translation_state.full_words, &translation_state.part_words, &translation_state.double_words}) {
        std::destroy_at(table);
        std::construct_at(table);
    }
    translation_state.tables_built = false;
    translation_state.tables_built_with.reset();
}

void build_word_tables(const std::vector<UserPair>& user_pairs) {
    clear_word_tables();
    try {
        fill_word_tables(user_pairs);
    } catch (const std::bad_alloc&) {
        clear_word_tables();  // no half-built table: the next translation builds them anew
        throw;
    }
    ++translation_state.table_builds;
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
    const auto chars = static_cast<size_t>(length);
    if (emit_found_entry(translation_state.full_words, chain_of_length(chars), text, chars, 0, "translate")) return true;
    start_word(text);
    return false;
}

bool full_words_may_hold(const char* text, int length) {
    const int chain = chain_of_length(static_cast<size_t>(length));
    const WordTable& table = translation_state.full_words;
    if (!may_hold(table, chain, text)) return false;
    return chain == kLongChain || find_hashed_entry(table, chain, text) != nullptr;
}

bool lookup_part_word(const char* text, int length) {
    const auto chars = static_cast<size_t>(length);
    return emit_found_entry(translation_state.part_words, chain_of_length(chars), text, chars, 1, "part");
}

bool lookup_double_word(const char* text) {
    size_t length = 0;
    size_t letters = 0;
    for (; text[length] != '\0'; ++length) {
        if (!is_white_space(static_cast<unsigned char>(text[length]))) ++letters;
    }
    return emit_found_entry(translation_state.double_words, chain_of_length(letters), text, length, 2, "doubleword");
}
