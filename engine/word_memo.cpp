// The word memo: looking a word up, giving it again and recording it.
#include "word_memo.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>

#include "case_emit.h"
#include "stress.h"
#include "translation_state.h"

namespace {

using Entry = WordMemoEntry;

WordMemo& memo() { return translation_state.word_memo; }

bool holds(const Entry& entry, const Entry& key) {
    return entry.letters == key.letters && entry.after == key.after && entry.capital_before == key.capital_before &&
           entry.text[0] == key.text[0] && entry.text[1] == key.text[1] && entry.text[2] == key.text[2];
}

// The low n bytes of a word of eight (0 < n < 8).
std::uint64_t low_bytes(std::uint64_t word, int n) { return word & ((std::uint64_t{1} << (8 * n)) - 1); }

// Takes the n letters at `text` (0 < n <= kMaxLetters) into the key's
// words and returns the key's hash. It reads whole words of eight bytes:
// the scan buffer holds the byte after the letters and slack.
std::uint64_t take_letters(Entry& key, const unsigned char* text, int n) {
    static_assert(Entry::kTextWords == 3);
    std::uint64_t words[Entry::kTextWords] = {};
    std::memcpy(&words[0], text, 8);
    if (n < 8) {
        words[0] = low_bytes(words[0], n);
    } else if (n > 8) {
        std::memcpy(&words[1], text + 8, 8);
        if (n < 16) {
            words[1] = low_bytes(words[1], n - 8);
        } else if (n > 16) {
            std::memcpy(&words[2], text + 16, 8);
            if (n < 24) words[2] = low_bytes(words[2], n - 16);
        }
    }
    std::uint64_t hash = static_cast<std::uint64_t>(n) | std::uint64_t{key.after} << 8;
    for (int i = 0; i < Entry::kTextWords; ++i) {
        key.text[i] = words[i];
        hash = (hash ^ words[i]) * 0x9E3779B97F4A7C15u;
    }
    return hash;
}

// Every field of the syllable state, in and out of an entry. The ring's
// flags go eight at a time, as the bytes of a word.
static_assert(sizeof(SyllableState) == sizeof(StressRing) + 5 * sizeof(int), "pack every field of SyllableState");
static_assert(std::endian::native == std::endian::little && StressRing::kSlots <= 24);
constexpr int kFlagWords = 3;

void load_flags(const StressRing& ring, std::uint64_t (&words)[kFlagWords]) {
    words[0] = words[1] = words[2] = 0;
    std::memcpy(words, ring.flags, StressRing::kSlots);
}

// The syllable state as an entry keeps it; nothing where the entry cannot
// keep it exactly (a flag other than 0 or 1, a count beyond a byte).
std::optional<PackedSyllables> packed(const SyllableState& s) {
    std::uint64_t words[kFlagWords];
    load_flags(s.stress_ring, words);
    constexpr std::uint64_t kAboveOne = 0xFEFEFEFEFEFEFEFEu;
    if (((words[0] | words[1] | words[2]) & kAboveOne) != 0 || s.syllable_stressed < 0 || s.syllable_stressed > 1 ||
        s.syllable_count < 0 || s.syllable_count > 255)
        return std::nullopt;
    PackedSyllables p;
    // Each byte 0 or 1: the multiply gathers the eight low bits into the top byte.
    for (int i = 0; i < kFlagWords; ++i) p.flags |= static_cast<std::uint32_t>((words[i] * 0x0102040810204080u) >> 56) << (8 * i);
    p.write_pos = static_cast<std::uint8_t>(s.stress_ring.write_pos);
    p.read_pos = static_cast<std::uint8_t>(s.stress_ring.read_pos);
    p.syllable_stressed = static_cast<std::uint8_t>(s.syllable_stressed);
    p.syllable_count = static_cast<std::uint8_t>(s.syllable_count);
    p.in_vowel_group = s.in_vowel_group;
    p.last_letter_kind = static_cast<std::int8_t>(s.last_letter_kind);
    p.prev_letter_kind = static_cast<std::int8_t>(s.prev_letter_kind);
    return p;
}

// The eight bytes, each 0 or 1, of a byte's bits, lowest bit first in
// memory.
constexpr auto kBitBytes = [] {
    std::array<std::uint64_t, 256> bytes{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (int i = 0; i < 8; ++i) bytes[bits] |= std::uint64_t{(bits >> i) & 1u} << (8 * i);
    return bytes;
}();

void unpack(const PackedSyllables& p, SyllableState& s) {
    std::uint64_t words[kFlagWords];
    for (int i = 0; i < kFlagWords; ++i) words[i] = kBitBytes[(p.flags >> (8 * i)) & 0xFFu];
    std::memcpy(s.stress_ring.flags, words, StressRing::kSlots);
    s.stress_ring.write_pos = p.write_pos;
    s.stress_ring.read_pos = p.read_pos;
    s.syllable_stressed = p.syllable_stressed;
    s.syllable_count = p.syllable_count;
    s.in_vowel_group = p.in_vowel_group;
    s.last_letter_kind = p.last_letter_kind;
    s.prev_letter_kind = p.prev_letter_kind;
}

// A whole-word hit walks on over its letters. Out of line: most words set
// their syllables up anew, and the walk's registers would cost every give.
[[gnu::noinline]] void walk_syllables_again(const char* text, int letters) { advance_syllables_over_text(text, letters); }

// The slot after the set's first that holds the key, or -1. A set fills
// from its first slot on, and only a new memo empties it. Out of line: the
// most recently used word of a set is the one most often asked for.
[[gnu::noinline]] int later_way_holding(const Entry* ways, const Entry& key) {
    for (int way = 1; way < WordMemo::kWays && ways[way].letters != 0; ++way)
        if (holds(ways[way], key)) return way;
    return -1;
}

// A set's entries stay in the order they were last used, most recent first.
void bring_to_front(Entry* ways, int way) {
    const Entry used = ways[way];
    std::memmove(ways + 1, ways, static_cast<size_t>(way) * sizeof(Entry));
    ways[0] = used;
}

void empty_memo() {
    auto& m = memo();
    m.entries.assign_zeros(WordMemo::kSlots);
    m.table_builds = translation_state.table_builds;
}

}  // namespace

SpanAnswer take_word_span(SpanQuestion question, SpanBytes bytes) {
    auto& t = translation_state;
    if ((t.trace_rules | t.trace_lines | t.trace_syllables) != 0 || t.last_stored_char == '^') return {};
    const auto* const text = reinterpret_cast<const unsigned char*>(question.text);
    int letters = question.word_length;
    if (letters == 0) {
        if (!bytes.word_bytes[text[0]]) return {};
        for (letters = 1; bytes.word_bytes[text[letters]];)
            if (++letters > Entry::kMaxLetters) return {};
    } else if (letters > Entry::kMaxLetters) {
        return {};
    }
    // The byte after the word must be buffered (a NUL end marker is no end byte).
    if (!bytes.end_bytes[text[letters]]) return {};

    auto& m = memo();
    if (m.entries.empty() || m.table_builds != t.table_builds) empty_memo();
    Entry& key = m.recording;
    key.letters = static_cast<std::uint8_t>(letters);
    key.after = text[letters];
    key.capital_before = is_ascii_upper(t.last_match_char);
    const int set = WordMemo::kWays * static_cast<int>(take_letters(key, text, letters) >> (64 - WordMemo::kSetBits));
    Entry* const ways = &m.entries[set];
    m.slot = set;
    if (!holds(ways[0], key)) {
        const int way = later_way_holding(ways, key);
        if (way < 0) {
            m.output_begin = t.output.chars.size();
            m.words_started = t.words_started;
            return {SpanOffer::Unknown, letters + 1};
        }
        bring_to_front(ways, way);
    }
    return {SpanOffer::Known, letters + 1, ways[0].note};
}

int give_word_span(SpanQuestion question) {
    auto& t = translation_state;
    const Entry& entry = memo().entries[memo().slot];
    t.output.chars.append_short<Entry::kMaxOutput>(entry.output, entry.output_length);
    t.last_stored_char = static_cast<unsigned char>(entry.output[entry.output_length - 1]);
    if (entry.began_anew) {
        unpack(entry.syllables, t.syllables);
    } else {
        walk_syllables_again(question.text, entry.letters);
    }
    t.last_match_char = entry.last_match_char;
    return entry.start_condition;
}

void word_span_done(bool clean, int start_condition, int note) {
    auto& m = memo();
    const auto& t = translation_state;
    if (!clean) return;
    const std::string_view emitted = t.output.chars.view().substr(m.output_begin);
    if (emitted.empty() || emitted.size() > static_cast<size_t>(Entry::kMaxOutput)) return;
    const bool began_anew = t.words_started != m.words_started;
    std::optional<PackedSyllables> syllables;
    if (began_anew && !(syllables = packed(t.syllables))) return;
    Entry* const ways = &m.entries[m.slot];
    // A new entry takes the set's first empty slot, else its last, the least
    // recently used: a word seen once pushes out no word seen more often.
    int way = 0;
    while (way < WordMemo::kWays - 1 && ways[way].letters != 0) ++way;
    Entry& entry = ways[way];
    entry = m.recording;
    entry.began_anew = began_anew;
    entry.output_length = static_cast<std::uint8_t>(emitted.size());
    entry.last_match_char = static_cast<std::uint8_t>(t.last_match_char);
    entry.start_condition = static_cast<std::uint8_t>(start_condition);
    entry.note = static_cast<std::int16_t>(note);
    std::memcpy(entry.output, emitted.data(), entry.output_length);
    if (syllables) entry.syllables = *syllables;
}
