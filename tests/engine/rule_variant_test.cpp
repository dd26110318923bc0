// The shortcuts of the matching engine (the word memo, the set-rule and
// loop-run jumps, the length filters) take what they rely on from the rule
// compiler, so they must stay invisible when the rules change. This test
// is built once for each variant of the accent's rules (the shipped rules
// with one rule added, see CMakeLists.txt): on texts that put the added
// rule's words in every neighbourhood, several texts in one state, the
// engine must give what the reference walk gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pipeline.h"
#include "scanner.h"
#include "translate.h"
#include "translation_state.h"

namespace {

std::string translated(std::string text, ScanFunction scan) {
    EXPECT_EQ(translate_text_by(text, scan), TranslationOutcome::Complete);
    return text;
}

// The texts of one state, translated by the engine and by the reference
// walk (into `reference`).
std::vector<std::string> both_ways(const std::vector<std::string>& texts, std::vector<std::string>& reference) {
    std::vector<std::string> results[2];
    for (const bool fast : {true, false}) {
        reset_translation_state();
        for (const auto& text : texts) results[fast].push_back(translated(text, fast ? yylex : yylex_reference));
    }
    reference = results[false];
    return results[true];
}

TEST(RuleVariantTest, EngineGivesWhatTheReferenceWalkGives) {
    const std::vector<std::string> fixed = {"de kat, de kat. de kat!", "de hond, de kat, de hond de kat", "kat. kat.x kat.\nkat. ",
                                            "Kat, kat. KAT, kat; de\nkat de  Kat"};
    std::vector<std::string> reference;
    const auto fast = both_ways(fixed, reference);
    for (size_t i = 0; i < fixed.size(); ++i) EXPECT_EQ(fast[i], reference[i]) << fixed[i];

    std::mt19937 random(2601);
    const char* const words[] = {"de", "De", "kat", "Kat", "KAT", "katten", "hond", "het", "huis", "water",
                                 "op", "den", "Haag", "naar", "zo", "kopje", "o", "en", "dekat", "ka",
                                 // with "op", "het" and "zo" above, the first words of double words
                                 "is", "als", "hij", "dat"};
    const char* const gaps[] = {" ", " ", "  ", "\n", ", ", ",", ". ", ".", ".\n", "!", "?", ";", ":", "-", "'", "(", "\t", ".x", ""};
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> texts(1 + random() % 4);
        for (auto& text : texts)
            for (int n = 1 + static_cast<int>(random() % 30); n > 0; --n)
                text += std::string(words[random() % std::size(words)]) + gaps[random() % std::size(gaps)];
        const auto results = both_ways(texts, reference);
        for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(results[i], reference[i]) << texts[i];
    }
}

}  // namespace
