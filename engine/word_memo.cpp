// The word memo: looking a word up, giving it again and recording it.
#include "word_memo.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "case_emit.h"
#include "compiled_rules.h"
#include "scanner.h"
#include "stress.h"
#include "translation_state.h"
#include "word_tables.h"

namespace {

using Entry = WordMemoEntry;

// What the memo tells apart in a byte, as bits: the rules' {LETTER}, {WS}
// and {DELIM}, and the delimiters after which a word is memoized, those
// that rule 55 alone matches in WORD_START and IN_WORD alike.
enum ByteKind : std::uint8_t { kLetter = 1, kWhiteSpace = 2, kDelimiter = 4, kSpanEnd = 8 };

constexpr std::array<std::uint8_t, 256> kByteKinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    const auto mark = [&](std::string_view bytes, ByteKind kind) {
        for (const char c : bytes) kinds[static_cast<unsigned char>(c)] |= kind;
    };
    mark("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", kLetter);
    mark(" \t\n\r", kWhiteSpace);
    mark(" \t\n\r!\"&'()+,-./:;<=>?^_", kDelimiter);
    mark(" \t\n\r!\"(),./:;=>?_+", kSpanEnd);
    return kinds;
}();

bool is(unsigned char c, ByteKind kind) { return (kByteKinds[c] & kind) != 0; }

WordMemo& memo() { return translation_state.word_memo; }

// The text from the current position on.
const unsigned char* match_text() {
    const auto& s = translation_state.scanner;
    return reinterpret_cast<const unsigned char*>(s.buffer + s.match_start);
}

// Where the run of `kind` bytes from `at` (counted from the current
// position) ends; where it reaches the end of the buffered text, more is
// read as a scan from the current position would. -1 when the buffer is
// full.
int run_end_reading_on(int at, ByteKind kind) {
    const auto& s = translation_state.scanner;
    for (;;) {
        const unsigned char* const text = match_text();
        while (is(text[at], kind)) ++at;
        if (s.match_start + at < s.buffered || s.input_ended) return at;
        if (!scanner_read_on()) return -1;
    }
}

// Before white space a scan from a word start reads on, over the white
// space, the next word and the character after it, for rule 11 (and rule
// 16 after "den"); where that reaches the end of the buffered text the memo
// reads on as far, so that the text is buffered as that scan would leave
// it. True when rule 11 is not offered: it does not match, or its filter
// rules the length out, and its match is not so long that offering it
// would stop the scan (YYLMAX). The filter reads no further than the next
// word's first letter, so it can be asked before the rest of that word is
// read; and it rules out every length when no double word begins like the
// word.
bool white_space_leaves_span_alone(int letters, bool begins_like_double_word) {
    const auto& s = translation_state.scanner;
    const unsigned char* const word = match_text();
    if (letters == 3 && (word[0] | 0x20) == 'd' && word[1] == 'e' && word[2] == 'n') return false;
    const int second_word = is(word[letters + 1], kLetter) ? letters + 1 : run_end_reading_on(letters, kWhiteSpace);
    if (second_word < 0) return false;
    const std::uint64_t lengths =
        begins_like_double_word
            ? two_word_lengths_that_may_hold(translation_state.double_words, reinterpret_cast<const char*>(match_text()))
            : 0;
    // The next word ends in the buffered text, before its last character
    // when that is no letter, and so within fewer than YYLMAX characters.
    if (lengths == 0 && s.buffered - s.match_start < YYLMAX && !is(static_cast<unsigned char>(s.buffer[s.buffered - 1]), kLetter))
        return true;
    const int after_second = run_end_reading_on(second_word, kLetter);
    if (after_second < 0) return false;
    if (after_second == second_word || !is(match_text()[after_second], kDelimiter)) return true;
    return after_second < YYLMAX && ((lengths >> std::min(after_second, 63)) & 1u) == 0;
}

bool holds(const Entry& entry, const Entry& key) {
    return entry.letters == key.letters && entry.capital_before == key.capital_before && entry.text[0] == key.text[0] &&
           entry.text[1] == key.text[1] && entry.text[2] == key.text[2];
}

// Takes the n letters at `text` into the key's words and returns their
// hash. It reads whole words of eight bytes: the scan buffer holds the
// delimiter and slack after the letters.
std::uint64_t take_letters(Entry& key, const unsigned char* text, int n) {
    static_assert(Entry::kTextWords == 3);
    std::uint64_t hash = static_cast<std::uint64_t>(n);
    for (int i = 0; i < Entry::kTextWords; ++i) {
        const int left = n - 8 * i;
        std::uint64_t word = 0;
        if (left > 0) std::memcpy(&word, text + 8 * i, 8);
        if (left < 8) word &= left <= 0 ? 0 : (std::uint64_t{1} << (8 * left)) - 1;
        key.text[i] = word;
        hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
    }
    return hash;
}

// What the scanner would have left: the word's output and syllables, then
// rule 55's: the delimiter emitted, matched last, and WORD_START.
void give_again(const Entry& entry, const unsigned char* text) {
    auto& t = translation_state;
    const unsigned char after = text[entry.letters];
    t.output.chars.append_short<Entry::kMaxOutput>(entry.output, entry.output_length);
    t.output.chars.push(static_cast<char>(after));
    t.last_stored_char = after;
    if (entry.began_anew) {
        t.syllables = entry.syllables;
    } else {
        advance_syllables_over_text(reinterpret_cast<const char*>(text), entry.letters);
    }
    t.last_match_char = after;
    t.scanner.match_start += entry.letters + 1;
}

// At a word start rule 55 alone matches each of these delimiters: it copies
// it, takes it as the last character matched and stays in WORD_START. A run
// of them is copied at once.
int copy_delimiters(const unsigned char* text) {
    if (!is(text[0], kSpanEnd)) return kSpanDeclined;
    int n = 1;
    while (is(text[n], kSpanEnd)) ++n;  // the NUL after the buffered text is none
    auto& t = translation_state;
    t.output.chars.append(reinterpret_cast<const char*>(text), static_cast<size_t>(n));
    t.last_stored_char = text[n - 1];
    t.last_match_char = text[n - 1];
    t.scanner.match_start += n;
    return kSpanTaken;
}

void empty_memo() {
    auto& m = memo();
    m.entries.reset(static_cast<Entry*>(std::calloc(WordMemo::kSlots, sizeof(Entry))));
    if (!m.entries) throw std::bad_alloc();
    m.table_builds = translation_state.table_builds;
}

}  // namespace

int take_word_span() {
    auto& t = translation_state;
    if ((t.trace_rules | t.trace_lines | t.trace_syllables) != 0) return kSpanDeclined;
    // At the end of the buffered text the scan would bring in the next line
    // first.
    if (t.scanner.match_start == t.scanner.buffered && !t.scanner.input_ended && !scanner_read_on()) return kSpanDeclined;
    const unsigned char* text = match_text();
    if (!is(text[0], kLetter)) return copy_delimiters(text);
    if (t.last_stored_char == '^') return kSpanDeclined;
    int letters = 1;
    while (is(text[letters], kLetter) && letters <= Entry::kMaxLetters) ++letters;
    if (letters > Entry::kMaxLetters || !is(text[letters], kSpanEnd)) return kSpanDeclined;

    auto& m = memo();
    if (!m.entries || m.table_builds != t.table_builds) empty_memo();
    Entry& key = m.recording;
    key.letters = static_cast<std::uint8_t>(letters);
    key.capital_before = is_ascii_upper(t.last_match_char);
    const int slot = static_cast<int>(take_letters(key, text, letters) >> (64 - WordMemo::kSlotBits));
    const Entry& entry = m.entries[slot];
    const bool known = holds(entry, key);
    key.begins_like_double_word = known ? entry.begins_like_double_word
                                        : may_begin_a_key(t.double_words, reinterpret_cast<const char*>(text));
    if (is(text[letters], kWhiteSpace) ? !white_space_leaves_span_alone(letters, key.begins_like_double_word)
                                       : t.scanner.match_start + letters + 1 >= t.scanner.buffered)
        return kSpanDeclined;
    text = match_text();  // reading on may have moved it
    if (known) {
        give_again(entry, text);
        return kSpanTaken;
    }
    key.after = text[letters];
    m.slot = slot;
    m.output_begin = t.output.chars.size();
    m.words_started = t.words_started;
    return letters + 1;
}

void word_span_done(bool exact) {
    auto& m = memo();
    const auto& t = translation_state;
    const std::string_view emitted = t.output.chars.view().substr(m.output_begin);
    // The span ends with rule 55's copy of the delimiter, which the memo
    // gives from the text.
    if (!exact || emitted.empty() || emitted.back() != static_cast<char>(m.recording.after) ||
        emitted.size() - 1 > static_cast<size_t>(Entry::kMaxOutput))
        return;
    Entry& entry = m.entries[m.slot];
    entry = m.recording;
    entry.began_anew = t.words_started != m.words_started;
    entry.output_length = static_cast<std::uint8_t>(emitted.size() - 1);
    std::memcpy(entry.output, emitted.data(), entry.output_length);
    if (entry.began_anew) entry.syllables = t.syllables;
}
