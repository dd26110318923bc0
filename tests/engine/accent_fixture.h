// Shared set-up for the unit tests of the accent's pieces: they run outside a
// translation, so each test puts a match into yytext itself and reads what
// was emitted from the output buffer. The engine's state is program-wide;
// each test starts from the state of a fresh program and leaves it so.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline.h"
#include "scanner.h"
#include "translate.h"
#include "translation_state.h"
#include "word_tables.h"

// User pairs with the texts their views show, kept where they were put.
class OwnedPairs {
public:
    OwnedPairs() = default;
    OwnedPairs(std::initializer_list<UserPair> pairs) {
        for (const auto& pair : pairs) add(std::string(pair.key), std::string(pair.replacement), pair.part_word);
    }
    void add(std::string key, std::string replacement, bool part_word) {
        const std::string_view kept_key = texts_.emplace_back(std::move(key));
        pairs_.push_back({kept_key, texts_.emplace_back(std::move(replacement)), part_word});
    }
    const std::vector<UserPair>& pairs() const { return pairs_; }
    const UserPair& operator[](size_t i) const { return pairs_[i]; }
    size_t size() const { return pairs_.size(); }
    bool empty() const { return pairs_.empty(); }

private:
    std::deque<std::string> texts_;
    std::vector<UserPair> pairs_;
};

class AccentUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_translation_state();
        build_word_tables(user_pairs_.pairs());
    }
    void TearDown() override { reset_translation_state(); }

    // Adds a user pair after those added before and rebuilds the tables.
    void add_user(std::string key, std::string replacement, bool to_part_words) {
        user_pairs_.add(std::move(key), std::move(replacement), to_part_words);
        build_word_tables(user_pairs_.pairs());
    }

    // Makes text the current match.
    static void set_match(const std::string& text) {
        std::strcpy(yytext, text.c_str());
        yyleng = static_cast<int>(text.size());
    }
    // Everything emitted since the last call.
    static std::string take_output() {
        std::string out = std::move(translation_state.output.chars);
        translation_state.output.chars.clear();
        translation_state.last_stored_char = 0;
        return out;
    }

private:
    OwnedPairs user_pairs_;
};
