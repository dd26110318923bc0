// The word tables: the built-in lists as transcribed, which entry wins, the
// user words, chain 20's prefix match, the index against a plain walk of the
// chains, and running out of memory while they are built.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <string_view>
#include <vector>

#include "accent_fixture.h"
#include "builtin_words.h"
#include "case_emit.h"
#include "input_source.h"
#include "pipeline.h"

// Allocation that fails on demand: the countdown reaching zero makes that
// allocation throw std::bad_alloc.
namespace {
int allocations_until_failure = -1;
}  // namespace

void* operator new(std::size_t size) {
    if (allocations_until_failure >= 0 && allocations_until_failure-- == 0) throw std::bad_alloc();
    if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
    throw std::bad_alloc();
}
// Out of line, so that the compiler never sees free() meet operator new.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

class WordTablesTest : public AccentUnitTest {
protected:
    static std::string lookup_full(const std::string& word) {
        set_match(word);
        return lookup_full_word(yytext, yyleng) ? take_output() : "<miss>";
    }
    static std::string lookup_part(const std::string& word) {
        set_match(word);
        return lookup_part_word(yytext, yyleng) ? take_output() : "<miss>";
    }
    static std::string lookup_double(const std::string& words) {
        set_match(words);
        return lookup_double_word(yytext) ? take_output() : "<miss>";
    }
    // lookup_part_word of the text emits what a walk of the chain finds in
    // part_words, or misses as the walk does.
    static void expect_what_the_walk_finds(const std::string& text, int chain);
};

int rows_of(const BuiltinPair* list) {
    int rows = 0;
    while (list[rows].key[0] != '\0') ++rows;
    return rows;
}

std::vector<std::string_view> replacements_of(const BuiltinPair* list, std::string_view key) {
    std::vector<std::string_view> found;
    for (; list->key[0] != '\0'; ++list) {
        if (key == list->key) found.emplace_back(list->replacement);
    }
    return found;
}

TEST_F(WordTablesTest, BuiltinListsAsTranscribed) {
    EXPECT_EQ(rows_of(builtin_full_words), 154);  // 158 rows less the four persons' names
    EXPECT_EQ(rows_of(builtin_part_words), 149);
    EXPECT_EQ(rows_of(builtin_double_words), 41);

    using V = std::vector<std::string_view>;
    EXPECT_EQ(replacements_of(builtin_full_words, "naar"), (V{"naah", "naah"}));
    EXPECT_EQ(replacements_of(builtin_full_words, "volgens"), (V{"volleges", "volges"}));
    EXPECT_EQ(replacements_of(builtin_full_words, "moeilijk"), (V{"moejel\xE8k"}));
    EXPECT_EQ(replacements_of(builtin_part_words, "moeilijk"), (V{"moejel\xE8k"}));
    EXPECT_EQ(replacements_of(builtin_full_words, "achten"), (V{"achte"}));
    EXPECT_EQ(replacements_of(builtin_part_words, "achten"), (V{"ache"}));

    // First and last rows, and the Latin-1 letters as single bytes.
    EXPECT_STREQ(builtin_full_words[0].key, "b");
    EXPECT_STREQ(builtin_full_words[153].key, "staats");
    EXPECT_STREQ(builtin_part_words[148].replacement, "rippet");
    EXPECT_STREQ(builtin_double_words[40].replacement, "auta");
    EXPECT_EQ(replacements_of(builtin_full_words, "achterhuis"), (V{"agt\xE2h\xF9iss"}));
    EXPECT_EQ(replacements_of(builtin_part_words, "ije"), (V{"\xE8" "e"}));
    EXPECT_EQ(replacements_of(builtin_part_words, "tanden"), (V{"b`etsp`ek^ahs"}));
    EXPECT_EQ(replacements_of(builtin_double_words, "kankerop"), (V{"kankart op"}));
}

TEST_F(WordTablesTest, LaterAdditionWins) {
    const struct {
        const char* word;
        const char* expected;
    } cases[] = {
        {"volgens", "volges"},  // the later of two rows
        {"Volgens", "Volges"},
        {"NAAR", "NAAH"},
        {"b", "b"},  // shields the lone b from the sound rules
        {"zo'n", "zaun"},
        {"T-Shirt", "Tiesjugt"},
        {"achten", "achte"},
        {"kopje", "<miss>"},
    };
    for (const auto& c : cases) EXPECT_EQ(lookup_full(c.word), c.expected) << c.word;
    EXPECT_EQ(lookup_part("achten"), "ache");  // each table keeps its own
}

TEST_F(WordTablesTest, UserWordsGoToTheirTableAndComeFirst) {
    add_user("naar", "nah", false);
    add_user("achten", "agte", true);
    EXPECT_EQ(lookup_full("naar"), "nah");
    EXPECT_EQ(lookup_part("naar"), "<miss>");
    EXPECT_EQ(lookup_part("achten"), "agte");
    EXPECT_EQ(lookup_full("achten"), "achte");

    add_user("naar", "eerste", false);
    add_user("naar", "tweede", false);
    EXPECT_EQ(lookup_full("Naar"), "Tweede");
}

TEST_F(WordTablesTest, UserPairsAreStoredLowered) {
    std::string key = "KOETS";
    add_user(key, "KOES", false);
    EXPECT_EQ(lookup_full("Koets"), "Koes");
    lower_engine_text(key);
    EXPECT_EQ(key, "koets");
    std::string latin1 = "\xC9\xE9Zz";  // only A to Z change
    lower_engine_text(latin1);
    EXPECT_EQ(latin1, "\xC9\xE9zz");
}

// The tables keep lowered copies of the pairs' texts, whatever their length
// (copied eight, four or one at a time), so the bytes the pairs are views of
// may change once the tables are built; a text's neighbours in those bytes
// never show in it.
TEST_F(WordTablesTest, TablesKeepCopiesOfThePairsTexts) {
    const std::string keys = "QuIeTZ\xC9" "abcdefghijklmnopqrstu";
    const std::string replacements = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC9";
    std::string bytes;  // every key, then every replacement, back to back
    for (size_t length = 1; length <= 27; ++length) bytes += keys.substr(0, length);
    for (size_t length = 1; length <= 27; ++length) bytes += replacements.substr(0, 28 - length);
    std::vector<UserPair> pairs;
    size_t key_at = 0;
    size_t replacement_at = 27 * 28 / 2;
    for (size_t length = 1; length <= 27; ++length) {
        pairs.push_back({std::string_view(bytes).substr(key_at, length), std::string_view(bytes).substr(replacement_at, 28 - length), true});
        key_at += length;
        replacement_at += 28 - length;
    }
    build_word_tables(pairs);
    std::fill(bytes.begin(), bytes.end(), 'X');
    std::string lowered_keys = keys;
    std::string lowered_replacements = replacements;
    lower_engine_text(lowered_keys);
    lower_engine_text(lowered_replacements);
    for (size_t length = 1; length <= 27; ++length) {
        EXPECT_EQ(lookup_part(lowered_keys.substr(0, length)), lowered_replacements.substr(0, 28 - length)) << "key of " << length;
    }
}

TEST_F(WordTablesTest, LongKeysMatchByPrefix) {
    const std::string key22 = "abcdefghijklmnopqrstuv";
    add_user(key22, "lang", true);
    EXPECT_EQ(lookup_part(key22 + "wxy"), "lang");        // 25 letters, found through 22
    EXPECT_EQ(lookup_part(key22), "lang");
    EXPECT_EQ(lookup_part(key22.substr(0, 21)), "<miss>");  // 21 letters: the key is longer
    EXPECT_EQ(lookup_part(key22.substr(0, 20) + "xx"), "<miss>");

    // In chain 20 the newest key that begins the text wins, whatever its length.
    add_user(key22.substr(0, 20), "twintig", true);
    EXPECT_EQ(lookup_part(key22 + "wxy"), "twintig");
    add_user(key22 + "w", "nieuwer", true);
    EXPECT_EQ(lookup_part(key22 + "wxy"), "nieuwer");
    EXPECT_EQ(lookup_part(key22 + "x"), "twintig");
}

TEST_F(WordTablesTest, DoubleWordsSkipWhiteSpace) {
    EXPECT_EQ(lookup_double("Ik ga"), "Ik gaat");
    EXPECT_EQ(lookup_double("ik\r\nga"), "ik gaat");
    EXPECT_EQ(lookup_double("ik  \t ga"), "ik gaat");
    EXPECT_EQ(lookup_double("op\nhet"), "opput");
    EXPECT_EQ(lookup_double("ik gaan"), "<miss>");
}

// The two-word filter leaves rule 11 exactly the one length at which the
// lookup of both words finds a key: both words whole and the white space
// between them, whatever follows.
TEST_F(WordTablesTest, TwoWordLengthsAreWhereTheLookupHits) {
    const WordTable& table = translation_state.double_words;
    const auto bit = [](int n) { return std::uint64_t{1} << n; };
    const struct {
        const char* text;
        std::uint64_t lengths;
    } cases[] = {
        {"kan ik gaan", bit(6)},       // "kanik"
        {"Kan\n\tIk.", bit(7)},        // any white space, any case
        {"het is?", bit(6)},
        {"het installatiesysteem,", 0},  // 20 letters, and no key of 20 or more begins with "het"
        {"het boek is", 0},            // "het" begins keys, "hetboek" none
        {"van de", 0},
        {"kan iks", 0},                // the second word goes on
        {"de kat", 0},                 // no key begins with "de"
        {"kan, ik", ~std::uint64_t{0}},  // not two words: every length
        {"kan ", ~std::uint64_t{0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(two_word_lengths_that_hold(table, c.text), c.lengths) << c.text;
        const std::uint64_t lengths = c.lengths;
        if (lengths == 0 || lengths == ~std::uint64_t{0} || std::string_view(c.text).size() > 20) continue;
        const int n = __builtin_ctzll(lengths);
        EXPECT_NE(lookup_double(std::string(c.text, static_cast<size_t>(n))), "<miss>") << c.text;
    }
}

// full_words_may_hold answers false only where the lookup of that many
// characters misses, whatever follows them in the text.
TEST_F(WordTablesTest, FullWordsMayHoldWhereTheLookupMayHit) {
    const std::string long_key(22, 'q');
    add_user(long_key, "x", false);
    const struct {
        std::string text;
        int length;
        bool may_hold;
    } cases[] = {
        {"naar-toe ", 4, true},       // "naar"
        {"Naar's ", 4, true},
        {"t-shirt.", 7, true},        // a key with its hyphen
        {"naar-toe ", 8, false},
        {"water-ouder ", 5, false},
        {"water-ouder ", 11, false},
        {long_key + "-q ", 24, true},  // 20 or more: a long key begins with these letters
        {"installatie-programma ", 22, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(full_words_may_hold(c.text.c_str(), c.length), c.may_hold) << c.text << " " << c.length;
        if (c.may_hold || c.length >= 20) continue;
        EXPECT_EQ(lookup_full(c.text.substr(0, static_cast<size_t>(c.length))), "<miss>") << c.text;
    }
}

TEST_F(WordTablesTest, ClearedTablesMissEverything) {
    add_user(std::string(24, 'a'), "x", false);
    add_user(std::string(24, 'a'), "x", true);
    clear_word_tables();
    EXPECT_EQ(lookup_full("naar"), "<miss>");
    EXPECT_EQ(lookup_full(std::string(30, 'a')), "<miss>");
    EXPECT_EQ(lookup_part(std::string(30, 'a')), "<miss>");
    EXPECT_EQ(lookup_part("ij"), "<miss>");
    EXPECT_EQ(lookup_double("ik ga"), "<miss>");
    for (const auto* table : {&translation_state.full_words, &translation_state.part_words, &translation_state.double_words}) {
        for (const auto* bucket : table->buckets) EXPECT_EQ(bucket, nullptr);
    }
}

TEST_F(WordTablesTest, KeysThatCanNeverBeFoundAreAccepted) {
    add_user("", "leeg", true);
    add_user("ik ga", "spatie", false);
    EXPECT_EQ(lookup_full("ikga"), "<miss>");
    EXPECT_EQ(lookup_full("ik ga"), "<miss>");
}

TEST_F(WordTablesTest, TracedLookups) {
    translation_state.trace_lines = 1;
    translation_state.trace_rules = 1;
    EXPECT_EQ(lookup_full("naar"), " 0[translate(naar)]naah");
    EXPECT_EQ(lookup_part("Ij"), " 1[part(Ij)]\xE8");  // case raising leaves Latin-1 alone
    EXPECT_EQ(lookup_double("ik\nga"), " 2[doubleword(ik\nga)]ik gaat");
    translation_state.trace_lines = 0;
    EXPECT_EQ(lookup_full("naar"), "[translate(naar)]naah");
    translation_state.trace_lines = 1;
    translation_state.trace_rules = 0;
    EXPECT_EQ(lookup_full("naar"), " 0naah");
}

TEST_F(WordTablesTest, SyllableTraceOfWholeWordLookups) {
    translation_state.trace_syllables = 1;
    set_match("boven");
    EXPECT_FALSE(lookup_full_word(yytext, yyleng));
    EXPECT_EQ(take_output(), "*+");  // a miss: the mark of the first syllable
    // A hit gets no fresh analysis: its walk goes on from the state before.
    EXPECT_EQ(lookup_full("zo"), "*zau");
    EXPECT_EQ(translation_state.syllables.syllable_count, 1);
    // The n ends the o of "zo" (the ring's second flag, 0); "aa" takes 1
    // from the empty ring, and the r ends it.
    EXPECT_EQ(lookup_full("naar"), "*naah-+");
    EXPECT_EQ(translation_state.syllables.syllable_count, 2);
}

// The index must find exactly the entry a walk of the chain finds: the
// newest entry whose key keys_equal accepts.
const WordEntry* walk_chain(const WordTable& table, int chain, const char* text) {
    for (const WordEntry* entry = table.chains[chain]; entry != nullptr; entry = entry->next) {
        if (keys_equal(entry->key, text)) return entry;
    }
    return nullptr;
}

void WordTablesTest::expect_what_the_walk_finds(const std::string& text, int chain) {
    const WordEntry* expected = walk_chain(translation_state.part_words, chain, text.c_str());
    set_match(text);
    const bool found = lookup_part_word(yytext, yyleng);
    const std::string emitted = take_output();
    ASSERT_EQ(found, expected != nullptr) << text;
    if (!found) return;
    set_match(text);
    emit_replacement(expected->replacement);
    EXPECT_EQ(emitted, take_output()) << text;
}

TEST_F(WordTablesTest, IndexFindsWhatTheChainWalkFinds) {
    std::mt19937 random(20240601);
    const auto random_word = [&](int min_length, int max_length) {
        std::string word(std::uniform_int_distribution<int>(min_length, max_length)(random), 'a');
        for (char& c : word) c = "abAB"[random() % 4];
        return word;
    };
    std::vector<std::string> keys;
    OwnedPairs pairs;
    for (int i = 0; i < 600; ++i) {
        keys.push_back(random_word(1, 24));
        pairs.add(keys.back(), "r" + std::to_string(i), true);
        lower_engine_text(keys.back());
    }
    build_word_tables(pairs.pairs());
    for (int i = 0; i < 4000; ++i) {
        std::string text = i % 2 ? random_word(1, 26) : keys[random() % keys.size()] + random_word(0, 3);
        // White space in the text is skipped by the comparison, not by the
        // choice of chain.
        if (i % 3 == 0) text.insert(random() % (text.size() + 1), i % 2 ? " " : "\n\t");
        const int chain = std::min<int>(static_cast<int>(text.size()), 20);
        expect_what_the_walk_finds(text, chain);
    }
}

// Chain 20 on its own: many keys of 20 characters and more that share long
// beginnings and begin one another, repeated keys, keys with capitals, a
// hyphen, a Latin-1 letter or white space, against texts that begin like
// them, in either case and with white space inside.
TEST_F(WordTablesTest, LongKeysFindWhatTheChainWalkFinds) {
    std::mt19937 random(20270102);
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    const std::string stems[] = {std::string(20, 'a'), std::string(64, 'a'), "ontwikkelingsomgevingen", std::string(33, 'b') + "a"};
    const auto long_word = [&] {
        std::string word = stems[pick(4)];
        for (int more = pick(40); more > 0; --more) word += "aab-\xE9" "A"[pick(6)];
        return word;
    };
    OwnedPairs pairs;
    for (int i = 0; i < 700; ++i) {
        std::string key = i % 7 == 0 && !pairs.empty() ? std::string(pairs[random() % pairs.size()].key) : long_word();
        if (i % 50 == 0) key.insert(static_cast<size_t>(pick(static_cast<int>(key.size()))), " ");
        pairs.add(key, "r" + std::to_string(i), true);
    }
    build_word_tables(pairs.pairs());
    for (int i = 0; i < 6000; ++i) {
        std::string text = pick(3) != 0 ? std::string(pairs[random() % pairs.size()].key) : long_word();
        if (pick(2) != 0) text.resize(static_cast<size_t>(pick(static_cast<int>(text.size())) + 1));
        for (int more = pick(4); more > 0; --more) text += "abA-"[pick(4)];
        for (char& c : text) {
            if (pick(3) == 0) c = static_cast<char>(to_ascii_upper(static_cast<unsigned char>(c)));
        }
        if (i % 5 == 0) text.insert(static_cast<size_t>(pick(static_cast<int>(text.size()) + 1)), i % 2 ? " " : "\n\t");
        if (text.size() >= 20) expect_what_the_walk_finds(text, 20);
    }
}

// Out of memory, a build throws and leaves every table empty, whichever
// allocation failed; the next build goes through, and so does the next
// refresh with the same list, as the failed one built nothing.
TEST_F(WordTablesTest, RunningOutOfMemoryLeavesTheTablesEmpty) {
    static const std::string long_key = std::string(30, 'q') + "Z";
    const auto pairs = std::make_shared<const std::vector<UserPair>>(std::vector<UserPair>{
        {"naar", "nah", false}, {long_key, "lang", true}, {"Koets", "KOES", true}});
    const auto tables_are_empty = [] {
        for (const auto* table : {&translation_state.full_words, &translation_state.part_words, &translation_state.double_words}) {
            if (!table->entries.empty() || !table->long_keys.empty() || !table->buckets.empty()) return false;
            for (const WordEntry* head : table->chains) {
                if (head != nullptr) return false;
            }
        }
        return true;
    };
    int failures = 0;
    for (bool failed = true; failed; ++failures) {
        allocations_until_failure = failures;
        try {
            build_word_tables(*pairs);
            failed = false;
        } catch (const std::bad_alloc&) {
        }
        allocations_until_failure = -1;
        if (!failed) break;
        EXPECT_TRUE(tables_are_empty()) << "allocation " << failures;
        EXPECT_EQ(lookup_full("naar"), "<miss>");
        EXPECT_EQ(lookup_part(std::string(30, 'q') + "z"), "<miss>");
    }
    EXPECT_GT(failures, 3);
    EXPECT_EQ(lookup_full("naar"), "nah");
    EXPECT_EQ(lookup_part(std::string(30, 'Q') + "Z"), "LANG");

    set_user_word_source([&] { return pairs; });
    clear_word_tables();
    allocations_until_failure = 2;
    EXPECT_THROW(refresh_word_tables(), std::bad_alloc);
    allocations_until_failure = -1;
    EXPECT_TRUE(tables_are_empty());
    refresh_word_tables();
    EXPECT_EQ(lookup_part("koets"), "koes");
    set_user_word_source(nullptr);
}

// Rule 15 lets the scanner skip the lengths whose bit this mask leaves
// clear, and every lookup is turned away by it, so it must keep the bit of
// every length at which the chain walk finds a key: chain 1 and chain 20
// included, capitals and lower case alike, with white space or other
// characters after the first letters.
TEST_F(WordTablesTest, ChainsByLettersKeepEveryLengthThatHolds) {
    std::mt19937 random(20261216);
    OwnedPairs pairs = {{"q", "k", true}, {"Wabcdefghijklmnopqrstuvwxyz", "w", true}, {"ab-c", "h", true},
                        {"abcdefghijklmnopqrstu", "l", true}, {"wa", "v", true}, {"wat", "v", true}};
    for (int i = 0; i < 300; ++i) {
        std::string key(std::uniform_int_distribution<int>(1, 24)(random), 'a');
        for (char& c : key) c = "abcwAW"[random() % 6];
        pairs.add(key, "r", true);
    }
    build_word_tables(pairs.pairs());
    const WordTable& table = translation_state.part_words;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"built-in keys begin like this", "waterstaat"},
        {"capitals meet lower case", "WATERLANDSCHAPPEN"},
        {"a one-letter key", "qatar"},
        {"only a key of 20 or more", "Wabcdefghijklmnopqrstuvwxyz" + std::string(70, 'c')},
        {"a key of 21 letters and longer texts", "abcdefghijklmnopqrstuvw"},
        {"a hyphen among the first letters", "ab-cd"},
        {"no key begins like this", "xyzzy"},
        {"white space first", " water"},
        {"white space second", "w\tater"},
        {"white space third", "wa ter"},
    };
    const auto check = [&](const std::string& name, const std::string& text) {
        const std::uint64_t chains = chains_by_letters(table, text.c_str());
        for (size_t n = 1; n <= text.size(); ++n) {
            const std::string piece = text.substr(0, n);
            if (walk_chain(table, chain_of_length(n), piece.c_str()) == nullptr) continue;
            EXPECT_TRUE((chains >> std::min<size_t>(n, 63)) & 1u) << name << ", length " << n;
        }
    };
    for (const auto& c : cases) check(c.name, c.text);
    for (int i = 0; i < 3000; ++i) {
        std::string text(pairs[random() % pairs.size()].key);
        for (int more = static_cast<int>(random() % 30); more > 0; --more) text += "abcwAW \n-"[random() % 9];
        if (random() % 2) text = text.substr(0, random() % text.size() + 1);
        check("random", text);
    }
}

}  // namespace

// Out of memory in the middle of a scan (the output's taker throws while a
// chunk is passed on), the text is dropped whole and nothing of it reaches
// the next translation, whichever chunk it failed at.
TEST_F(WordTablesTest, RunningOutOfMemoryInAScanLeavesNothingForTheNext) {
    class Lines final : public TextSource {
    public:
        bool next_chunk(const char*& begin, const char*& end) override {
            if (given_++ == 40) return false;
            begin = line_.data();
            end = line_.data() + line_.size();
            return true;
        }

    private:
        std::string_view line_ = "Ik ga naar het water, de kat is koud.\n";
        int given_ = 0;
    };
    class FailingSink final : public TextSink {
    public:
        explicit FailingSink(int puts_left) : puts_left_(puts_left) {}
        bool put(const char*, size_t) override {
            if (puts_left_-- == 0) throw std::bad_alloc();
            return true;
        }

    private:
        int puts_left_;
    };
    for (int fail_at = 0; fail_at < 30; fail_at += 3) {
        Lines source;
        FailingSink sink(fail_at);
        EXPECT_THROW((void)translate_chunks(source, sink), std::bad_alloc);
        std::string next = "water";
        EXPECT_EQ(translate_text(next), TranslationOutcome::Complete);
        EXPECT_EQ(next, "wat\xE2h") << "failed at put " << fail_at;
    }
}
