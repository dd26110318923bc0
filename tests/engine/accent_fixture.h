// Shared set-up for the unit tests of the accent's pieces: they run outside a
// translation, so each test puts a match into yytext itself and reads what
// was emitted from the output buffer. The engine's state is program-wide;
// each test starts from the state of a fresh program and leaves it so.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pipeline.h"
#include "scanner.h"
#include "translate.h"
#include "translation_state.h"
#include "word_tables.h"

class AccentUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_translation_state();
        build_word_tables(user_pairs_);
    }
    void TearDown() override { reset_translation_state(); }

    // Adds a user pair after those added before and rebuilds the tables.
    void add_user(std::string key, std::string replacement, bool to_part_words) {
        user_pairs_.push_back({std::move(key), std::move(replacement), to_part_words});
        build_word_tables(user_pairs_);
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
    std::vector<UserPair> user_pairs_;
};
