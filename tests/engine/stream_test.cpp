// The streamed file translation against the whole-text road it replaces
// (decode, translate_unicode, encode, the input's trailing white space put
// back): byte for byte the same whatever the pieces the input is read in,
// trace output, stand-ins, scanner limits and carried-over state included;
// long runs of held white space, kept by the caller or in memory; and its
// failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pipeline.h"
#include "translate.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What flerp did with a whole input before it streamed.
std::string whole_file_translation(const std::string& bytes, TranslationOutcome& outcome) {
    const bool utf8 = is_valid_utf8(bytes);
    const bool mark = utf8 && std::string_view(bytes).starts_with(kByteOrderMark);
    const std::string_view body = std::string_view(bytes).substr(mark ? 3 : 0);
    const auto kept_end = body.find_last_not_of(" \t\n\v\f\r") + 1;
    auto text = utf8 ? decode_utf8(body) : decode_windows_1252(body);
    outcome = translate_unicode(text);
    return std::string(mark ? kByteOrderMark : "") + (utf8 ? encode_utf8(text) : *encode_windows_1252(text)) +
           std::string(body.substr(kept_end));
}

struct Streamed {
    StreamResult result;
    std::string output;
};

using HeldWhiteSpaceMaker = std::function<std::unique_ptr<HeldWhiteSpace>()>;

// Streams `input`, each read handing over at most the next of `pieces`
// bytes (the last size repeating). After a seek, when the translation reads
// the file again, the reads take `input_after_seek` instead if it is given:
// a file changed in between. Held white space is kept by `held`, if given.
Streamed streamed(const std::string& input, const std::vector<size_t>& pieces,
                  const std::string* input_after_seek = nullptr, const HeldWhiteSpaceMaker& held = {}) {
    Streamed out;
    size_t at = 0;
    size_t reads = 0;
    const std::string* current = &input;
    const StreamIo io{
        [&](char* into, size_t n) {
            const size_t piece = pieces[std::min(reads++, pieces.size() - 1)];
            const size_t got = std::min({n, piece, current->size() - at});
            std::memcpy(into, current->data() + at, got);
            at += got;
            return static_cast<long>(got);
        },
        [&](std::uint64_t offset) {
            at = static_cast<size_t>(offset);
            reads = 0;
            if (input_after_seek != nullptr) current = input_after_seek;
            return true;
        },
        [&](const char* bytes, size_t n) {
            out.output.append(bytes, n);
            return true;
        },
        held,
    };
    out.result = translate_stream(io);
    return out;
}

// translate_stream_as over `input`, each read handing over at most `piece`
// bytes.
Streamed streamed_in_one_pass(const std::string& input, FileEncoding encoding, size_t piece,
                              const HeldWhiteSpaceMaker& held = {}) {
    Streamed out;
    size_t at = 0;
    const StreamIo io{
        [&](char* into, size_t n) {
            const size_t got = std::min({n, piece, input.size() - at});
            std::memcpy(into, input.data() + at, got);
            at += got;
            return static_cast<long>(got);
        },
        {},
        [&](const char* bytes, size_t n) {
            out.output.append(bytes, n);
            return true;
        },
        held,
    };
    out.result = translate_stream_as(io, encoding);
    return out;
}

StreamStatus status_of(TranslationOutcome outcome) {
    return outcome == TranslationOutcome::ScannerLimit ? StreamStatus::ScannerLimit : StreamStatus::Complete;
}

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override { reset_translation_state(); }
    void TearDown() override { reset_translation_state(); }
};

const std::vector<std::string>& texts() {
    static const std::vector<std::string> all = {
        "",
        "  \n\t ",
        "water\n",
        "Volgens mijnheer de burgemeester is het water in Den Haag niet koud.\r\n\r\n",
        "caf\xC3\xA9 \xF0\x9F\x98\x80\xF0\x9F\x98\x81 na\xC3\xAF" "ef \xE2\x82\xAC 5,-\n",  // UTF-8 with emoji
        "\xEF\xBB\xBFmet merkteken\n\n",
        "\xEF\xBB\xBF",
        "caf\xE9 \x81\x8D\x90 \x80 na\xEF" "ef\x9D\n",  // Windows-1252 with its undefined bytes
        std::string("nul\0byte en \0\0 meer\n", 20),
        "#%+d\n#%+l\nwater \xF0\x9F\x98\x80 boeken <tag \xF0\x9F\x98\x80> zo\n#%-d\n#%-l\nhier ",
        "#%+s\nwaterstaat ondergronds\n#%-s\n",
        "let op: nu ''e ^a :u `e ~n einde^",
        "<tag die doorloopt\nover regels> en &amp; verder\n",
        std::string(9000, 'w') + " dan nog tekst\n \n",  // a scanner limit: the rest untouched
        "kort " + std::string(300, 'a') + "\xC3\xA9" + std::string(300, 'b') + "\n",
    };
    return all;
}

TEST_F(StreamTest, SameAsTheWholeTextAtEverySplit) {
    for (const auto& text : texts()) {
        reset_translation_state();
        TranslationOutcome outcome{};
        const std::string expected = whole_file_translation(text, outcome);
        const size_t step = text.size() > 400 ? 97 : 1;
        for (size_t split = 0; split <= text.size(); split += step) {
            reset_translation_state();
            const auto got = streamed(text, {split == 0 ? text.size() + 1 : split, text.size() + 1});
            EXPECT_EQ(got.result.status, status_of(outcome)) << text.substr(0, 40) << " split " << split;
            ASSERT_EQ(got.output, expected) << text.substr(0, 40) << " split " << split;
        }
    }
}

TEST_F(StreamTest, SameAsTheWholeTextInRandomPiecesWithStateCarriedOver) {
    std::mt19937 random(20261216);
    std::vector<std::string> expected;
    for (const auto& text : texts()) {
        TranslationOutcome outcome{};
        expected.push_back(whole_file_translation(text, outcome));
    }
    for (int round = 0; round < 20; ++round) {
        reset_translation_state();
        for (size_t i = 0; i < texts().size(); ++i) {
            std::vector<size_t> pieces;
            for (int p = 0; p < 64; ++p) pieces.push_back(1 + random() % (round % 2 ? 5 : 200));
            const auto got = streamed(texts()[i], pieces);
            ASSERT_EQ(got.output, expected[i]) << "round " << round << ", text " << i;
        }
    }
}

TEST_F(StreamTest, FileBytesInMemoryAsStreamed) {
    for (const auto& text : texts()) {
        reset_translation_state();
        TranslationOutcome outcome{};
        const std::string expected = whole_file_translation(text, outcome);
        reset_translation_state();
        std::string bytes = text;
        EXPECT_EQ(translate_file_bytes(bytes), outcome);
        EXPECT_EQ(bytes, expected);
    }
}

// Texts longer than a chunk, in which every kind of character falls at
// every position of the encoders' sixteen-byte steps and at the chunk ends.
TEST_F(StreamTest, SameAsTheWholeTextOnLongMixedTexts) {
    const std::vector<std::string> pieces = {
        "water ", "koud\n", "caf\xC3\xA9 ", "na\xC3\xAF" "ef ", "'e", ":u", "^a", "`e", "~n", "^", "'", ":",
        "\xC2\xA0", "\xE2\x80\x9C", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC2\x81", "\xC2\x8D", "\xC2\x90",
        "#%+d\n", "#%-d\n", "Het IS ", "<tag>", "\t", std::string(1, '\0'), "\xC3\x9C",
    };
    std::mt19937 random(1612);
    for (int round = 0; round < 4; ++round) {
        std::string text;
        if (round < 3) {
            // UTF-8; with a byte-order mark; Windows-1252 (the pieces it holds).
            if (round == 1) text = kByteOrderMark;
            while (text.size() < 150'000) {
                const auto& piece = pieces[random() % pieces.size()];
                if (round < 2) text += piece;
                else if (const auto bytes = encode_windows_1252(decode_utf8(piece))) text += *bytes;
            }
        } else {
            while (text.size() < 150'000) text.push_back(static_cast<char>(random() % 256));  // every byte
        }
        reset_translation_state();
        TranslationOutcome outcome{};
        const std::string expected = whole_file_translation(text, outcome);
        reset_translation_state();
        const auto got = streamed(text, {static_cast<size_t>(1 + random() % 70'000), 4093, 65536});
        EXPECT_EQ(got.result.status, status_of(outcome)) << "round " << round;
        ASSERT_TRUE(got.output == expected) << "round " << round;
    }
}

// The word memo records a word from the output it gave, which is passed on
// when the next chunk of input is taken: a word first seen where the scan
// takes the next chunk (at a chunk's end, where the scan from a line's last
// word reads on into the next line) must not be recorded, in either
// encoding (a decoded chunk may come in the same memory as the one before).
// Lines of words first seen at their ends, seen again further on.
TEST_F(StreamTest, WordsFirstSeenAtChunkEndsAsTheWholeText) {
    for (const bool windows_1252 : {false, true}) {
        std::string text;
        for (int line = 0; text.size() < 300'000; ++line) {
            std::string word;
            for (int n = line; n > 0; n /= 26) word.push_back(static_cast<char>('a' + n % 26));
            text += (windows_1252 ? "caf\xE9 de " : "caf\xC3\xA9 de ") + word + "er\n";
            if (line % 3 == 0) text += "en " + word + "en\n";
        }
        reset_translation_state();
        TranslationOutcome outcome{};
        const std::string expected = whole_file_translation(text, outcome);
        reset_translation_state();
        const auto got = streamed(text, {4093, 65536});
        ASSERT_TRUE(got.output == expected) << (windows_1252 ? "Windows-1252" : "UTF-8");
    }
}

// An input whose bytes changed between the two reads: what was valid UTF-8
// when the encoding was decided keeps being read as UTF-8, and a byte that
// no longer forms a character goes on as its Windows-1252 character.
TEST_F(StreamTest, BytesChangedAfterTheEncodingWasDecided) {
    const std::string first = "caf\xC3\xA9 water\n";
    const std::string second = "caf\xE9\xA9 water\n";
    const std::string read_as = "caf\xC3\xA9\xC2\xA9 water\n";
    for (const size_t piece : {size_t{1}, size_t{4}, size_t{100}}) {
        reset_translation_state();
        TranslationOutcome outcome{};
        const std::string expected = whole_file_translation(read_as, outcome);
        reset_translation_state();
        const Streamed out = streamed(first, {piece}, &second);
        EXPECT_EQ(out.result.status, StreamStatus::Complete);
        EXPECT_EQ(out.output, expected) << "pieces of " << piece;
    }
}

// The engine only tells a read from a write failure; their causes are the
// caller's, who made the calls. An input that ends early on the second
// pass is the engine's own finding.
TEST_F(StreamTest, FailuresAreToldApart) {
    const std::string input = "water en nog meer water\n";
    int reads = 0;
    StreamIo io{
        [&](char* into, size_t n) {
            if (++reads > 1) return -1L;
            const size_t got = std::min(n, input.size());
            std::memcpy(into, input.data(), got);
            return static_cast<long>(got);
        },
        [](std::uint64_t) { return true; },
        [](const char*, size_t) { return true; },
    };
    auto result = translate_stream(io);
    EXPECT_EQ(result.status, StreamStatus::ReadFailed);
    EXPECT_EQ(result.message, "");

    size_t at = 0;
    io.read = [&](char* into, size_t n) {
        const size_t got = std::min(n, input.size() - at);
        std::memcpy(into, input.data() + at, got);
        at += got;
        return static_cast<long>(got);
    };
    io.seek = [&](std::uint64_t offset) {
        at = static_cast<size_t>(offset);
        return true;
    };
    io.write = [](const char*, size_t) { return false; };
    EXPECT_EQ(translate_stream(io).status, StreamStatus::WriteFailed);

    io.write = [](const char*, size_t) { return true; };
    at = 0;
    io.seek = [&](std::uint64_t offset) {
        at = static_cast<size_t>(offset) + 5;  // the file lost five bytes
        return true;
    };
    result = translate_stream(io);
    EXPECT_EQ(result.status, StreamStatus::ReadFailed);
    EXPECT_EQ(result.message, "the input got shorter while it was read");
}

// One pass in the input's own encoding: byte for byte what deciding the
// encoding by content gives, whatever the pieces the input comes in.
TEST_F(StreamTest, FixedEncodingSameAsDecidedByContent) {
    for (const auto& text : texts()) {
        reset_translation_state();
        TranslationOutcome outcome{};
        const std::string expected = whole_file_translation(text, outcome);
        const auto encoding = is_valid_utf8(text) ? FileEncoding::Utf8 : FileEncoding::Windows1252;
        for (const size_t piece : {size_t{1}, size_t{3}, size_t{64}, text.size() + 1}) {
            reset_translation_state();
            const auto got = streamed_in_one_pass(text, encoding, piece);
            EXPECT_EQ(got.result.status, status_of(outcome)) << text.substr(0, 40) << " pieces of " << piece;
            ASSERT_EQ(got.output, expected) << text.substr(0, 40) << " pieces of " << piece;
        }
    }
}

// Each line a read hands over is written out before the input is read
// again, but for what the rules still look at: the last word of a line
// waits for the next line, since a rule looks ahead to the word after it.
// So when line j + 1 is asked for, lines up to j - 1 are out.
TEST_F(StreamTest, FixedEncodingWritesEachLineBeforeReadingOn) {
    const std::vector<std::string> lines = {"water\n", "caf\xC3\xA9 \xF0\x9F\x98\x80 koud\n", "ik ga\n",
                                            "de boeken\n", "naar huis\n"};
    std::string output;
    std::vector<std::string> output_at_read;  // as each line began to be read
    size_t next = 0;
    size_t at = 0;  // in lines[next]
    const StreamIo io{
        [&](char* into, size_t n) {
            if (at == 0) output_at_read.push_back(output);
            if (next == lines.size()) return 0L;
            const std::string& line = lines[next];
            const size_t got = std::min(n, line.size() - at);
            std::memcpy(into, line.data() + at, got);
            at += got;
            if (at == line.size()) {
                ++next;
                at = 0;
            }
            return static_cast<long>(got);
        },
        {},
        [&](const char* bytes, size_t n) {
            output.append(bytes, n);
            return true;
        },
    };
    ASSERT_EQ(translate_stream_as(io, FileEncoding::Utf8).status, StreamStatus::Complete);
    std::string all;
    for (const auto& line : lines) all += line;
    reset_translation_state();
    TranslationOutcome outcome{};
    EXPECT_EQ(output, whole_file_translation(all, outcome));
    ASSERT_EQ(output_at_read.size(), lines.size() + 1);
    for (size_t j = 1; j < output_at_read.size(); ++j) {
        EXPECT_TRUE(output.starts_with(output_at_read[j])) << "before line " << j;
        EXPECT_GE(std::count(output_at_read[j].begin(), output_at_read[j].end(), '\n'), std::ptrdiff_t(j) - 1)
            << "before line " << j << ": " << output_at_read[j];
    }
}

// Texts with a UTF-16 or UTF-32 byte-order mark are refused before a byte
// is written, in both ways of streaming; a UTF-8 text said to be one and
// that is not gets translated whole and says so.
TEST_F(StreamTest, WideTextsRefusedAndStrayBytesTold) {
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {std::string("\xFF\xFEw\0a\0", 6), "UTF-16 text; convert it to UTF-8 first (iconv -f UTF-16 -t UTF-8)"},
        {std::string("\xFE\xFF\0w\0a", 6), "UTF-16 text; convert it to UTF-8 first (iconv -f UTF-16 -t UTF-8)"},
        {std::string("\xFF\xFE\0\0w\0\0\0", 8), "UTF-32 text; convert it to UTF-8 first (iconv -f UTF-32 -t UTF-8)"},
        {std::string("\0\0\xFE\xFF\0\0\0w", 8), "UTF-32 text; convert it to UTF-8 first (iconv -f UTF-32 -t UTF-8)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wide_text_refusal(c.bytes), c.message);
        const auto got = streamed(c.bytes, {1});
        EXPECT_EQ(got.result.status, StreamStatus::Refused);
        EXPECT_EQ(got.result.message, c.message);
        EXPECT_EQ(got.output, "");
        for (const auto encoding : {FileEncoding::Utf8, FileEncoding::Windows1252}) {
            const auto one_pass = streamed_in_one_pass(c.bytes, encoding, 1);  // the mark gathered a byte a read
            EXPECT_EQ(one_pass.result.status, StreamStatus::Refused);
            EXPECT_EQ(one_pass.result.message, c.message);
            EXPECT_EQ(one_pass.output, "");
        }
        std::string in_memory = c.bytes;
        EXPECT_EQ(translate_file_bytes(in_memory), TranslationOutcome::Complete);
        EXPECT_EQ(in_memory, c.bytes);
    }
    for (const std::string_view start : {"\xFF", "\xFEw", "water", "\xEF\xBB\xBFwater"}) {
        EXPECT_EQ(wide_text_refusal(start), "") << start;
    }

    reset_translation_state();
    const auto got = streamed_in_one_pass("caf\xE9 water\n", FileEncoding::Utf8, 4);
    EXPECT_EQ(got.result.status, StreamStatus::NotUtf8);
    reset_translation_state();
    TranslationOutcome outcome{};
    EXPECT_EQ(got.output, whole_file_translation("caf\xC3\xA9 water\n", outcome));
}

// ---- Long runs of held white space ------------------------------------------

// Held white space kept in memory for a test, which learns how long a run
// it was handed and can make it refuse.
struct HeldByTheCaller {
    size_t longest_run = 0;
    bool refuse = false;

    HeldWhiteSpaceMaker maker() {
        return [this] { return std::make_unique<Run>(*this); };
    }

private:
    class Run final : public HeldWhiteSpace {
    public:
        explicit Run(HeldByTheCaller& caller) : caller_(caller) {}
        bool hold(const char* bytes, size_t n) override {
            if (caller_.refuse) return false;
            bytes_.append(bytes, n);
            caller_.longest_run = std::max(caller_.longest_run, bytes_.size());
            return true;
        }
        bool release(const Put& put) override {
            const bool released = put(bytes_.data(), bytes_.size());
            bytes_.clear();
            return released;
        }
        void drop() override { bytes_.clear(); }

    private:
        HeldByTheCaller& caller_;
        std::string bytes_;
    };
};

// A text around a run of white space, with the run short or long.
struct AroundARun {
    const char* name;
    std::string before;
    std::string after;  // empty: the run ends the text
    std::string with(const std::string& run) const { return before + run + after; }
};

const AroundARun kAroundARun[] = {
    {"FollowedByAWord", "water.\n", "kopje \xC3\xA9\xF0\x9F\x98\x80.\n"},
    {"FollowedByTheEnd", "water.\n", ""},
    {"AloneInTheText", "", ""},
};

// Many times longer than what the output stage keeps in memory, and
// without a period, so that a piece of it out of place shows.
const std::string kShortRun = " \t\r\n\n";
const std::string kLongRun = [] {
    std::mt19937 random(2027);
    std::string run;
    while (run.size() < 5 * OutputStage::kHeldInMemory) run += " \t\r\n"[random() % 4];
    return run;
}();

// The output for the text around the long run: that for the short run, the
// run put back in its place (white space comes out as it went in).
std::string with_long_run(std::string output_for_short_run, size_t at) {
    return output_for_short_run.replace(at, kShortRun.size(), kLongRun);
}

// A run far longer than what the engine keeps in memory comes out as a
// short one does, through every road, whether the caller keeps it (it is
// then handed nearly all of it) or the engine's sink keeps it in memory.
TEST_F(StreamTest, ALongHeldRunComesOutAsAShortOne) {
    for (const auto& c : kAroundARun) {
        reset_translation_state();
        TranslationOutcome outcome{};
        const std::string for_short_run = whole_file_translation(c.with(kShortRun), outcome);
        ASSERT_EQ(outcome, TranslationOutcome::Complete) << c.name;
        const size_t at = for_short_run.find(kShortRun);
        ASSERT_NE(at, std::string::npos) << c.name;
        const std::string expected = with_long_run(for_short_run, at);
        const std::string input = c.with(kLongRun);

        for (const bool caller_keeps : {false, true}) {
            const std::string how = std::string(c.name) + (caller_keeps ? ", kept by the caller" : ", in memory");
            HeldByTheCaller caller;
            const auto held = caller_keeps ? caller.maker() : HeldWhiteSpaceMaker{};
            reset_translation_state();
            // Reads shorter than what the stage keeps, so that a run is
            // partly the stage's and partly the sink's when it goes out.
            const auto two_passes = streamed(input, {4093}, nullptr, held);
            EXPECT_EQ(two_passes.result.status, StreamStatus::Complete) << how;
            EXPECT_TRUE(two_passes.output == expected) << how << ": two passes";
            reset_translation_state();
            const auto one_pass = streamed_in_one_pass(input, FileEncoding::Utf8, 4093, held);
            EXPECT_EQ(one_pass.result.status, StreamStatus::Complete) << how;
            EXPECT_TRUE(one_pass.output == expected) << how << ": one pass";
            if (caller_keeps) {
                EXPECT_GT(caller.longest_run, kLongRun.size() - OutputStage::kHeldInMemory) << how;
            }
        }

        // The engine's own bytes, whole: the end of the output is trimmed.
        reset_translation_state();
        std::string short_text = c.with(kShortRun);
        ASSERT_EQ(translate_text(short_text), TranslationOutcome::Complete);
        const size_t text_at = short_text.find(kShortRun);
        reset_translation_state();
        std::string long_text = input;
        ASSERT_EQ(translate_text(long_text), TranslationOutcome::Complete);
        if (c.after.empty()) {
            EXPECT_EQ(text_at, std::string::npos) << c.name;
            EXPECT_EQ(long_text, short_text) << c.name;
        } else {
            ASSERT_NE(text_at, std::string::npos) << c.name;
            EXPECT_TRUE(long_text == with_long_run(short_text, text_at)) << c.name << ": translate_text";
        }
    }
}

// A run the caller cannot keep ends the translation as a failed write
// would: the output stops before the run and says so.
TEST_F(StreamTest, ARunTheCallerCannotKeepIsAWriteFailure) {
    for (const auto& c : kAroundARun) {
        reset_translation_state();
        TranslationOutcome outcome{};
        const std::string whole = whole_file_translation(c.with(kLongRun), outcome);
        HeldByTheCaller caller;
        caller.refuse = true;
        reset_translation_state();
        const auto two_passes = streamed(c.with(kLongRun), {65536}, nullptr, caller.maker());
        EXPECT_EQ(two_passes.result.status, StreamStatus::WriteFailed) << c.name;
        EXPECT_LT(two_passes.output.size(), whole.size() - kLongRun.size() + OutputStage::kHeldInMemory) << c.name;
        EXPECT_TRUE(whole.starts_with(two_passes.output)) << c.name;
        reset_translation_state();
        const auto one_pass = streamed_in_one_pass(c.with(kLongRun), FileEncoding::Utf8, 65536, caller.maker());
        EXPECT_EQ(one_pass.result.status, StreamStatus::WriteFailed) << c.name;
        EXPECT_LT(one_pass.output.size(), whole.size() - kLongRun.size() + OutputStage::kHeldInMemory) << c.name;
        EXPECT_TRUE(whole.starts_with(one_pass.output)) << c.name;
    }
}

}  // namespace
