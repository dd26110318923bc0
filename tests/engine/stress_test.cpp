// The syllable stress model: the prefix analysis, the ring, and the walk over
// translated pieces.
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "accent_fixture.h"
#include "case_emit.h"
#include "stress.h"

namespace {

class StressTest : public AccentUnitTest {
protected:

    // Empties the ring and returns the flags it holds, in reading order.
    static std::vector<int> drain_ring() {
        std::vector<int> flags;
        auto& ring = translation_state.syllables.stress_ring;
        while (ring.read_pos != ring.write_pos) flags.push_back(pop_stress(0));
        return flags;
    }
    // Walks the syllables of each piece in turn, as the rule actions do, and
    // notes the stress each piece was translated with.
    static std::vector<int> walk(std::initializer_list<const char*> pieces) {
        std::vector<int> stress;
        for (const char* piece : pieces) {
            stress.push_back(translation_state.syllables.syllable_stressed);
            set_match(piece);
            advance_syllables();
        }
        return stress;
    }
};

TEST_F(StressTest, PrefixAnalysis) {
    const struct {
        const char* word;
        std::vector<int> flags;
    } cases[] = {
        {"verkopen", {0, 1}},
        {"boven", {1, 0}},
        {"BOVEN", {1, 0}},
        {"gebeden", {0, 1, 0}},
        {"onderwijs", {1, 0, 1}},
        {"ontdekken", {0, 1}},
        {"over", {1, 0}},  // used up by its prefix: no further 1
        {"kopen", {1}},
        {"negenenvijftig", {1, 0, 0, 1}},
        {"bedenken", {0, 1, 1}},  // "bedenk" stands before "beden"
        {"verder", {0, 0}},
        {"teleurgesteld", {1, 0, 1}},
        {"'s-ochtends", {1}},
        {"Te", {0}},
        {"a", {1}},  // too short for any prefix
        {"G\teven", {1, 0, 1}},  // white space between the first two letters is skipped
    };
    for (const auto& c : cases) {
        analyse_stress(c.word);
        EXPECT_EQ(drain_ring(), c.flags) << c.word;
    }
}

// The analysis finds its rows through a trie; it must push what a search
// of the table row by row pushes (keys_equal against the rest of the word,
// which then moves on by the prefix's length): random words built from the
// prefixes' own pieces, in either case, some with white space and other
// characters in them.
TEST_F(StressTest, PrefixAnalysisAgreesWithTheRowByRowSearch) {
    const auto searched_row_by_row = [](const char* word) {
        std::vector<int> flags;
        for (;;) {
            const StressPrefix* found = nullptr;
            for (const StressPrefix& row : stress_prefixes) {
                if (keys_equal(row.prefix, word)) {
                    found = &row;
                    break;
                }
            }
            if (found == nullptr) break;
            flags.insert(flags.end(), found->flags, found->flags + found->flag_count);
            word += std::strlen(found->prefix);
            if (*word == '\0') return flags;
        }
        flags.push_back(1);
        return flags;
    };
    std::mt19937 random(20261216);
    const char* const pieces[] = {"ge", "be", "ver", "on", "der", "en", "ven", "te", "le", "o", "p", "aan",
                                  "uit", "ren", "ker", "k", "i", "sie", "E", "GE", " ", "\n", "-", "'"};
    for (int round = 0; round < 3000; ++round) {
        std::string word;
        for (int n = 1 + static_cast<int>(random() % 6); n > 0; --n) word += pieces[random() % std::size(pieces)];
        if (random() % 2) word[0] = static_cast<char>(to_ascii_upper(static_cast<unsigned char>(word[0])));
        translation_state.syllables.stress_ring = {};
        analyse_stress(word.c_str());
        EXPECT_EQ(drain_ring(), searched_row_by_row(word.c_str())) << '"' << word << '"';
    }
}

TEST_F(StressTest, PrefixTableHasItsSearchOrder) {
    // A prefix that begins a later one would hide it.
    for (int i = 0; i < 49; ++i) {
        for (int j = i + 1; j < 49; ++j) {
            EXPECT_FALSE(keys_equal(stress_prefixes[i].prefix, stress_prefixes[j].prefix))
                << stress_prefixes[i].prefix << " hides " << stress_prefixes[j].prefix;
        }
    }
    EXPECT_STREQ(stress_prefixes[0].prefix, "negenen");
    EXPECT_STREQ(stress_prefixes[48].prefix, "visie");
}

TEST_F(StressTest, EmptyRingAlternatesAndStaysEmpty) {
    EXPECT_EQ(pop_stress(0), 1);
    EXPECT_EQ(pop_stress(1), 0);
    EXPECT_EQ(translation_state.syllables.stress_ring.read_pos, translation_state.syllables.stress_ring.write_pos);
}

TEST_F(StressTest, RingWrapsWithoutCheck) {
    for (int i = 0; i < 20; ++i) push_stress(0);
    EXPECT_EQ(drain_ring(), std::vector<int>{});  // twenty pushes read as empty
    translation_state.syllables.stress_ring = {};
    for (int i = 0; i < 20; ++i) push_stress(0);
    push_stress(1);  // overwrites the first slot
    EXPECT_EQ(drain_ring(), std::vector<int>{1});
}

TEST_F(StressTest, StartWordResetsAndTakesTheFirstFlag) {
    translation_state.syllables.syllable_count = 7;
    translation_state.syllables.in_vowel_group = true;
    translation_state.syllables.last_letter_kind = translation_state.syllables.prev_letter_kind = 0;
    start_word("boven");
    EXPECT_EQ(translation_state.syllables.syllable_stressed, 1);
    EXPECT_EQ(translation_state.syllables.syllable_count, 0);
    EXPECT_FALSE(translation_state.syllables.in_vowel_group);
    EXPECT_EQ(translation_state.syllables.last_letter_kind, -1);
    EXPECT_EQ(translation_state.syllables.prev_letter_kind, -1);
}

TEST_F(StressTest, EachVowelGroupIsTranslatedWithItsOwnFlag) {
    start_word("boven");
    EXPECT_EQ(walk({"b", "o", "v", "e", "n"}), (std::vector<int>{1, 1, 0, 0, 1}));
    EXPECT_EQ(translation_state.syllables.syllable_count, 2);

    // Without a known prefix the syllables alternate from a stressed first.
    start_word("kopen");
    EXPECT_EQ(walk({"k", "o", "p", "e", "n", "a"}), (std::vector<int>{1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(translation_state.syllables.syllable_stressed, 0);  // a third group is stressed, a fourth not
}

TEST_F(StressTest, LetterKindsAndVowelGroups) {
    start_word("baby");
    walk({"baby"});
    EXPECT_EQ(translation_state.syllables.syllable_count, 1);  // y is a consonant here
    EXPECT_EQ(translation_state.syllables.last_letter_kind, 1);

    start_word("zo'n");
    walk({"zo'n"});
    EXPECT_EQ(translation_state.syllables.syllable_count, 1);
    EXPECT_FALSE(translation_state.syllables.in_vowel_group);

    start_word("kop");
    walk({"ko"});
    EXPECT_EQ(translation_state.syllables.last_letter_kind, 0);
    EXPECT_EQ(translation_state.syllables.prev_letter_kind, 1);
    const auto snapshot = [] {
        const auto& s = translation_state.syllables;
        return std::vector<int>{s.syllable_stressed, s.syllable_count, s.in_vowel_group, s.last_letter_kind,
                                s.prev_letter_kind, s.stress_ring.read_pos};
    };
    const auto before = snapshot();
    walk({"-3 '\xE2"});  // no letter: nothing changes
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StressTest, SyllableMarksWhenTracing) {
    translation_state.trace_syllables = 1;
    start_word("boven");
    walk({"bo", "ven"});
    // The first syllable is stressed, the second not; the n that ends the
    // second tells of a third, which would be stressed.
    EXPECT_EQ(take_output(), "+-+");
    translation_state.trace_syllables = 0;
    start_word("boven");
    walk({"boven"});
    EXPECT_EQ(take_output(), "");
}

TEST_F(StressTest, CharInSet) {
    EXPECT_TRUE(char_in_set('e', "aeiou"));
    EXPECT_FALSE(char_in_set('y', "aeiou"));
    EXPECT_FALSE(char_in_set('\0', "aeiou"));
    EXPECT_FALSE(char_in_set(0xE2, "aeiou"));
}

}  // namespace
