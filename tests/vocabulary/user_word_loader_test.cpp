// The user's pairs reach every translation: read again whenever the file
// changed, later lines before earlier ones and before the built-in words,
// 'F' whole words and any other type part words, and texts the 8-bit engine
// cannot hold left out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "config_folder.h"
#include "translate.h"
#include "user_word_loader.h"
#include "word_file.h"

namespace {

class UserWordLoaderTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        install_user_word_loader(ini());
    }
    void TearDown() override {
        set_user_word_source(nullptr);
        ConfigFolderTest::TearDown();
    }
    void write_words(const std::string& lines) { write_file(ini(), "[Flerps Wogts]\n" + lines); }
    static std::string translated(std::string utf8) {
        translate_utf8(utf8);
        return utf8;
    }
};

TEST_F(UserWordLoaderTest, BuiltInWordsAloneWithoutFile) { EXPECT_EQ(translated("naar"), "naah"); }

TEST_F(UserWordLoaderTest, FullWordOverridesBuiltInAndLaterLineWins) {
    write_words("Fnaar#eerste\nFnaar#tweede\n");
    EXPECT_EQ(translated("naar zo"), "tweede zau");
}

TEST_F(UserWordLoaderTest, OtherTypesArePartWords) {
    write_words("Xwater#wotter\n");
    EXPECT_EQ(translated("waterval"), "wotterval");
    write_words("Fwater#wotter\n");
    EXPECT_EQ(translated("waterval"), "waterval");
}

TEST_F(UserWordLoaderTest, FileIsReadAfreshForEveryTranslation) {
    write_words("Fnaar#eerste\n");
    EXPECT_EQ(translated("naar"), "eerste");
    write_words("Fnaar#tweede\n");
    EXPECT_EQ(translated("naar"), "tweede");
}

TEST_F(UserWordLoaderTest, AccentTextsAsLatin1LettersAndNotation) {
    write_words("Fnaar#n\xC3\xA2h\nFzo#z^au\n");
    EXPECT_EQ(translated("naar zo"), "n\xC3\xA2h z\xC3\xA2u");
}

TEST_F(UserWordLoaderTest, Windows1252FileReachesTheEngine) {
    write_file(ini(), "[Flerps Wogts]\nFnaar#n\xE2h\n");
    EXPECT_EQ(translated("naar"), "n\xC3\xA2h");
}

TEST_F(UserWordLoaderTest, PairsTheEngineCannotHoldAreLeftOut) {
    // An emoji, and a C1 control whose byte the bridge uses as a stand-in.
    write_words("Fnaar#\xF0\x9F\x98\x80\nFzo#x\xC2\x81y\nFmaar#mooi\n");
    EXPECT_EQ(translated("naar zo maar \xE4\xB8\xAD"), "naah zau mooi \xE4\xB8\xAD");
}

TEST_F(UserWordLoaderTest, CapitalsAreLoweredAndANulLeavesItsPairOut) {
    write_words(std::string("FNaar#EErste\nFz\0o#x\nPMAAR#mooi\n", 31));
    EXPECT_EQ(translated("naar zo MAAR"), "eerste zau MOOI");
}

TEST_F(UserWordLoaderTest, SectionFoundInTheSecondPieceOfALongLine) {
    write_file(ini(), std::string(511, 'x') + "[Flerps Wogts]\nFnaar#eerste\n");
    EXPECT_EQ(translated("naar"), "eerste");
}

// The engine rebuilds its tables only for another list: the file is parsed
// again only when it changed, and an unchanged list keeps its pointer.
TEST_F(UserWordLoaderTest, CacheHandsBackTheSameListWhileThePairsAreTheSame) {
    UserPairCache cache(ini());
    EXPECT_EQ(cache.pairs(), nullptr);  // no file, no pairs

    write_words("Fnaar#eerste\nPheid#heit\n");
    const auto first = cache.pairs();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[1].key, "heid");
    EXPECT_TRUE((*first)[1].part_word);
    EXPECT_EQ(cache.pairs(), first);

    // Touched, or rewritten with the same pairs: still the same list.
    std::filesystem::last_write_time(ini(), std::filesystem::last_write_time(ini()) + std::chrono::seconds(5));
    EXPECT_EQ(cache.pairs(), first);
    ASSERT_TRUE(rewrite_user_words(ini(), {{U'F', "naar", "eerste"}, {U'P', "heid", "heit"}}));
    EXPECT_EQ(cache.pairs(), first);

    ASSERT_TRUE(rewrite_user_words(ini(), {{U'F', "naar", "tweede"}}));
    const auto second = cache.pairs();
    ASSERT_NE(second, first);
    ASSERT_EQ(second->size(), 1u);
    EXPECT_EQ((*second)[0].replacement, "tweede");
}

TEST(EngineCanTakeTest, TextsMustBeEightBitWithoutReservedBytes) {
    const struct {
        UserWord word;
        bool takes;
    } cases[] = {
        {{U'F', "naar", "n\xC3\xA2h \xE2\x82\xAC \xE2\x80\x9C"}, true},  // Latin-1, euro, curly quote
        {{U'\U0001F600', "naar", "naah"}, true},                            // the type is not handed on
        {{U'F', "naar", "\xF0\x9F\x98\x80"}, false},
        {{U'F', "\xE4\xB8\xAD", "naah"}, false},
        {{U'F', "naar", "x\xC2\x81"}, false},                                // C1 control U+0081
        {{U'F', "naar", "x\xC2\x9D"}, false},
        {{U'F', std::string("na\0ar", 5), "naah"}, false},
        {{U'F', "caf\xE9", "naah"}, false},                                   // not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(engine_can_take(c.word), c.takes) << c.word.abn << " / " << c.word.accent;
}

}  // namespace
