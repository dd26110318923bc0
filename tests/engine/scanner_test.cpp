// The matching engine run on the rule set of scanner_test_rules.l: the
// order in which candidates reach the actions, trailing context, refills
// across line ends and long lines, peek_next_char, the 8191/8192 match
// limit, the 16383-character buffer limit with its recovery, and the clean
// start of every scan.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compiled_rules.h"
#include "pipeline.h"
#include "scanner.h"
#include "scanner_test_hooks.h"
#include "translate.h"
#include "translation_state.h"

ScannerProbe probe;

bool offer(int rule) {
    const int peeked = probe.peek_in_every_action ? peek_next_char() : 0;
    const bool accepted = probe.accepts(rule);
    const auto& s = translation_state;
    probe.offers.push_back({rule, std::string(yytext, static_cast<size_t>(yyleng)), s.scanner.start_condition,
                            peeked, s.input_cursor - s.input_begin, accepted});
    return accepted;
}

SpanAnswer probe_span_take(SpanQuestion question, SpanBytes) {
    const std::string_view text(question.text, static_cast<size_t>(question.buffered));
    probe.span_asked += text[0];
    return probe.span_take(text);
}

int probe_span_give(SpanQuestion question) {
    return probe.span_give(std::string_view(question.text, static_cast<size_t>(question.buffered)));
}

void probe_span_done(bool clean, int, int) { probe.span_clean.push_back(clean); }

namespace {

// Rule numbers in scanner_test_rules.l (the tables below use the numbers).
constexpr int kTwoWords = 1, kLetters = 2, kTrailingAB = 4, kWholeWord = 5, kDigits = 15, kAnyChar = 16;

constexpr char kTokenTooLarge[] = "token too large, exceeds YYLMAX";
constexpr char kBufferOverflow[] = "input buffer overflow, can't enlarge buffer because scanner uses REJECT";

struct Scan {
    int status;
    std::string output;
};

// One scan of `text` as translate_text runs it, without the pipeline's
// appended space, accent pass and trimming.
Scan scan_text(const std::string& text, ScanFunction scan = yylex) {
    auto& s = translation_state;
    probe.offers.clear();
    s.output.chars.clear();
    s.input_begin = s.input_cursor = text.data();
    s.input_end = text.data() + text.size();
    begin_word_start();
    const int status = scan();
    s.input_begin = s.input_cursor = s.input_end = nullptr;
    return {status, std::exchange(s.output.chars, std::string())};
}

std::string describe(const Offer& o) { return std::to_string(o.rule) + ":" + o.text; }

std::vector<std::string> offered() {
    std::vector<std::string> all;
    for (const auto& o : probe.offers) all.push_back(describe(o));
    return all;
}

std::vector<std::string> taken() {
    std::vector<std::string> accepted;
    for (const auto& o : probe.offers)
        if (o.accepted) accepted.push_back(describe(o));
    return accepted;
}

void accept_only(std::set<int> rules) {
    probe.accepts = [rules = std::move(rules)](int rule) { return rules.count(rule) > 0; };
}

class ScannerTest : public testing::Test {
protected:
    void SetUp() override { probe = ScannerProbe(); }
    void TearDown() override { probe = ScannerProbe(); }
};

// ---- Candidate order -------------------------------------------------------

struct OrderCase {
    const char* what;
    std::string text;
    std::set<int> accepted_rules;
    std::vector<std::string> offers;
};

TEST_F(ScannerTest, CandidatesComeLongestWholeMatchFirstThenByRuleNumber) {
    const OrderCase cases[] = {
        {"whole length 3 of er+delimiter (consuming 2) before the letters rule's length 2, "
         "then the letters rule again at length 1",
         "er ", {kAnyChar},
         {"3:er", "2:er", "2:e", "16:e", "2:r", "16:r", "16: "}},
        {"equal whole length: lower rule number first", "mnpq3", {10, kAnyChar},
         {"2:mnpq", "10:mnpq", "16:3"}},
        {"a rejected rule is offered again at every shorter length, interleaved by number",
         "mnp3", {kAnyChar},
         {"2:mnp", "2:mn", "10:mn", "2:m", "16:m", "2:np", "2:n", "16:n", "2:p", "16:p", "16:3"}},
        {"a trailing-context rule competes by its whole length", "aabc", {kTrailingAB, kAnyChar},
         {"2:aabc", "4:aa", "2:bc", "2:b", "16:b", "2:c", "16:c"}},
    };
    for (const auto& c : cases) {
        accept_only(c.accepted_rules);
        const Scan scan = scan_text(c.text);
        EXPECT_EQ(scan.status, 0) << c.what;
        EXPECT_EQ(offered(), c.offers) << c.what;
        EXPECT_EQ(scan.output, c.text) << c.what;
    }
}

TEST_F(ScannerTest, CharacterThatEveryRuleRejectsIsCopiedUnchanged) {
    accept_only({});
    const Scan scan = scan_text("ab\xff.\n");
    EXPECT_EQ(scan.output, "ab\xff.\n");
    EXPECT_EQ(taken(), std::vector<std::string>{});
}

// ---- Trailing context --------------------------------------------------------

TEST_F(ScannerTest, TrailingContextWithVariableHeadAndTailIsScannedAgainInTheNewCondition) {
    const struct {
        std::string text;
        std::vector<std::string> taken;
    } cases[] = {
        {"aaabbc", {"4:aaa", "16:b", "16:b", "16:c"}},
        {"abbbbc", {"4:a", "16:b", "16:b", "16:b", "16:b", "16:c"}},
        {"aaab", {"16:a", "16:a", "16:a", "16:b"}},  // no c: the context does not follow
    };
    accept_only({kTrailingAB, kAnyChar});
    for (const auto& c : cases) {
        const Scan scan = scan_text(c.text);
        EXPECT_EQ(taken(), c.taken) << c.text;
        EXPECT_EQ(scan.output, c.text);
    }

    // The head ends before the whole match ends, also where the head
    // pattern alone could take the whole: the context is never consumed.
    accept_only({kDigits, kAnyChar});
    scan_text("123x");
    EXPECT_EQ(taken(), (std::vector<std::string>{"15:12", "16:3", "16:x"}));

    // Rule 4 switches to IN_WORD: its context starts the next match there,
    // where the WORD_START-only rule 5 is not offered.
    accept_only({kTrailingAB, kAnyChar});
    scan_text("abc;");
    ASSERT_GE(probe.offers.size(), 3u);
    const auto after_head = std::find_if(probe.offers.begin(), probe.offers.end(), [](const Offer& o) { return o.accepted; });
    ASSERT_EQ(describe(*after_head), "4:a");
    EXPECT_EQ((after_head + 1)->condition, IN_WORD);
    EXPECT_EQ((after_head + 1)->text, "bc");
    for (auto o = after_head + 1; o != probe.offers.end(); ++o) EXPECT_NE(o->rule, kWholeWord) << describe(*o);
}

// ---- Refill, line ends, long lines, end of input -----------------------------

TEST_F(ScannerTest, MatchesSpanLineEndsAndRefills) {
    accept_only({kTwoWords, kAnyChar});
    Scan scan = scan_text("op\nhet;");
    EXPECT_EQ(taken(), (std::vector<std::string>{"1:op\nhet", "16:;"}));
    EXPECT_EQ(scan.output, "op\nhet;");

    // A line longer than 8192 characters arrives in pieces; a match may
    // straddle the seam between two pieces.
    const std::string long_line = std::string(8189, ' ') + "ab cd;";
    scan = scan_text(long_line);
    const auto all = taken();
    ASSERT_EQ(all.size(), 8189u + 2);
    EXPECT_EQ(all[8189], "1:ab cd");
    EXPECT_EQ(scan.output, long_line);

    // Many refills of long lines, with short matches only, never overflow.
    std::string prose;
    while (prose.size() < 100000) prose += "ab cd ef. ";
    probe = ScannerProbe();
    scan = scan_text(prose + "\n" + prose);
    EXPECT_EQ(scan.status, 0);
    EXPECT_EQ(scan.output, prose + "\n" + prose);
}

TEST_F(ScannerTest, RefillsBringInOneLineOr8192Characters) {
    const std::string long_line(10000, '.');
    const struct {
        std::string text;
        std::vector<long> read_ahead;  // at each taken match
    } cases[] = {
        // One-character matches only, so that no rule reads ahead.
        {"..\n.,\r\n\n..", {3, 3, 3, 7, 7, 7, 7, 8, 10, 10}},
        {long_line + "\nx", {}},
    };
    for (const auto& c : cases) {
        scan_text(c.text);
        std::vector<long> read_ahead;
        for (const auto& o : probe.offers)
            if (o.accepted) read_ahead.push_back(o.read_ahead);
        if (c.read_ahead.empty()) {
            // 8192 of the long line, then the rest of it with its newline.
            EXPECT_EQ(read_ahead.front(), 8192);
            EXPECT_EQ(read_ahead[8192], 10001);
            EXPECT_EQ(read_ahead.back(), 10002);
        } else {
            EXPECT_EQ(read_ahead, c.read_ahead);
        }
    }
}

TEST_F(ScannerTest, PendingTextAtTheEndOfInputIsMatchedFirst) {
    const struct {
        std::string text;
        std::vector<std::string> taken;
    } cases[] = {
        {"abc", {"2:abc"}},
        // rule 8 scans across the spaces to the end and finds no second @
        {"@  ", {"16:@", "16: ", "16: "}},
        {"<abc", {"6:<abc"}},
    };
    for (const auto& c : cases) {
        const Scan scan = scan_text(c.text);
        EXPECT_EQ(scan.status, 0);
        EXPECT_EQ(taken(), c.taken) << c.text;
        EXPECT_EQ(scan.output, c.text);
    }
}

// ---- peek_next_char ----------------------------------------------------------

TEST_F(ScannerTest, PeekSeesTheNextCharacterAndChangesNothing) {
    const std::string texts[] = {
        "OPEN Open O",
        "ab\ncd\n\nef",
        "line one\r\nline two\r\n",
        "@ \n @;x \n y;er.<tag\nmore> end",
        std::string(9000, ' ') + "\n" + std::string(9000, '.') + "tail",
        // The scan fills the buffer to 16383 characters and the last
        // matches end at the end markers: each peek then reads ahead,
        // the second one into a full buffer.
        "@" + std::string(16380, ' ') + "@...rest of the line\nnext",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        probe = ScannerProbe();
        probe.peek_in_every_action = true;
        const Scan scan = scan_text(text);
        ASSERT_EQ(scan.status, 0);
        EXPECT_EQ(scan.output, text);

        // Candidates between two taken matches start where the first ended.
        size_t start = 0;
        for (const auto& o : probe.offers) {
            const size_t after = start + o.text.size();
            const int expected = after < text.size() ? static_cast<unsigned char>(text[after]) : END_OF_INPUT;
            ASSERT_EQ(o.peeked, expected) << describe(o) << " at " << start;
            if (o.accepted) start = after;
        }
    }
}

TEST_F(ScannerTest, PeekAfterOneLetterMatch) {
    probe.peek_in_every_action = true;
    accept_only({kAnyChar});
    const struct {
        std::string text;
        int after_first_letter;
    } cases[] = {{"OPEN", 'P'}, {"Open", 'p'}, {"O", END_OF_INPUT}, {"O\nX", '\n'}};
    for (const auto& c : cases) {
        scan_text(c.text);
        const auto first_taken = std::find_if(probe.offers.begin(), probe.offers.end(), [](const Offer& o) { return o.accepted; });
        ASSERT_NE(first_taken, probe.offers.end());
        EXPECT_EQ(first_taken->text, "O");
        EXPECT_EQ(first_taken->peeked, c.after_first_letter) << c.text;
    }
}

// ---- Bytes and pattern notation ----------------------------------------------

TEST_F(ScannerTest, EveryByteFromOneTo255IsAnOrdinaryCharacter) {
    std::string all_bytes;
    for (int b = 1; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
    Scan scan = scan_text(all_bytes + all_bytes);
    EXPECT_EQ(scan.status, 0);
    EXPECT_EQ(scan.output, all_bytes + all_bytes);

    // 255 is matched by a pattern, and the text after it is scanned as usual.
    probe = ScannerProbe();
    scan = scan_text("a\xff\xff" "er.");
    EXPECT_EQ(taken(), (std::vector<std::string>{"2:a", "12:\xff\xff", "3:er", "16:."}));
}

TEST_F(ScannerTest, PatternNotation) {
    const struct {
        int rule;
        std::string text;
        std::string first_taken;
    } cases[] = {
        {10, "mnpqmnr!", "10:mnpqmnr"},     // (mn|pq)+r?
        {10, "pqpqs", "10:pqpq"},
        {11, "klmo", "11:klmo"},            // k(lm)?o
        {11, "ko", "11:ko"},
        {13, "\t\\A-", "13:\t\\A-"},        // "\t\\"[^\001-\040a-z]\-
        {13, "\t\\\x80-", "13:\t\\\x80-"},
        {14, "#%`", "14:#%`"},              // "#".\140
        {14, "#\xff`", "14:#\xff`"},
    };
    for (const auto& c : cases) {
        accept_only({c.rule, kAnyChar});
        scan_text(c.text);
        ASSERT_FALSE(taken().empty());
        EXPECT_EQ(taken().front(), c.first_taken);
    }
    const struct {
        int rule;
        std::string text;
    } misses[] = {
        {11, "klo"}, {13, "\t\\a-"}, {13, "\t\\ -"}, {14, "#\n`"},
    };
    for (const auto& m : misses) {
        accept_only({m.rule, kAnyChar});
        scan_text(m.text);
        for (const auto& o : probe.offers) EXPECT_NE(o.rule, m.rule) << m.text;
    }
}

// ---- Limits and recovery -------------------------------------------------------

TEST_F(ScannerTest, MatchOf8191IsTakenAndOf8192StopsTheScan) {
    accept_only({kWholeWord, kAnyChar});
    const std::string word(8191, 'w');
    testing::internal::CaptureStderr();
    Scan scan = scan_text(word + ";");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(scan.status, 0);
    EXPECT_EQ(taken().front(), "5:" + word);

    testing::internal::CaptureStderr();
    scan = scan_text(word + "w;");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // the message is kept, never written
    EXPECT_STREQ(last_scanner_message(), kTokenTooLarge);
    EXPECT_EQ(scan.status, SCAN_STOPPED);
    EXPECT_EQ(scanner_unconsumed_count(), 8193);
    EXPECT_TRUE(probe.offers.empty());  // the action never ran
}

TEST_F(ScannerTest, ScannerLimitGivesOutputSoFarAndTheUntouchedRest) {
    const std::string word(8192, 'w');
    const std::string before_limit = "42 " + std::string(10000, ' ') + "42\n";
    const std::string spaces_fit(16381, ' ');     // "@" + 16381 + "@": 16383 characters
    const std::string spaces_overflow(16382, ' ');  // one more: the buffer is full

    const struct {
        std::string text;
        TranslationOutcome outcome;
        std::string message;
        std::string result;
    } cases[] = {
        {before_limit + word + "; 42", TranslationOutcome::ScannerLimit, kTokenTooLarge,
         "forty-two " + std::string(10000, ' ') + "forty-two\n" + word + "; 42"},
        // The two-word rule reads the whole line ahead, so the failing
        // match starts inside the buffered text.
        {"42 ab " + word + "w.\nrest", TranslationOutcome::ScannerLimit, kTokenTooLarge,
         "forty-two ab " + word + "w.\nrest"},
        {"42 @" + spaces_fit + "@ 42", TranslationOutcome::Complete, "", "forty-two @" + spaces_fit + "@ forty-two"},
        {"42 @" + spaces_overflow + "@ 42", TranslationOutcome::ScannerLimit, kBufferOverflow,
         "forty-two @" + spaces_overflow + "@ 42"},
        // The next translation starts clean.
        {"42 42", TranslationOutcome::Complete, "", "forty-two forty-two"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        testing::internal::CaptureStderr();
        EXPECT_EQ(translate_text(text), c.outcome);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(last_scanner_message(), c.message);
        EXPECT_EQ(text.size(), c.result.size());
        EXPECT_TRUE(text == c.result) << "result differs";
    }
}

// ---- Jumps over letter runs ----------------------------------------------------

// A scan that reaches rule 2's loop state jumps to the end of the letter run
// an earlier scan found, and passes over the lengths rule 2's filter rules
// out; where only set rules (2, 12, 16) can match, the scanner offers them
// without the automaton; where rule 1's filter rules out every length, the
// walk starts below the states only rule 1 can match from; and it passes
// over the lengths that offer the limited rule alone where its filter rules
// it out (rule 15's, with trailing context, never). Random texts (runs
// across refills, at and past the match and buffer limits, in every
// condition) with random answers must see the offers of the reference walk but
// for those the filters rule out (the answers reject rules 1, 2 and 15
// there), with the same read-ahead and peeks.
TEST_F(ScannerTest, JumpsOverLetterRunsOfferWhatTheReferenceWalkOffers) {
    std::mt19937 random(161226);
    const char* const pieces[] = {"ab", "er", "a", "b", "c", "aab", "aabc", " ", "\n", ";", ".", "<x", ">", "@", "42", "mn", "ko", "7", "1234567", "\377\377"};
    // Long runs only where the filter lets every length from 63 on through:
    // the reference walk offers rule 2 at every length the filter rules out.
    const auto random_text = [&](bool long_runs) {
        std::string text;
        for (int i = static_cast<int>(random() % 40); i > 0; --i) {
            const int kind = static_cast<int>(random() % 50);
            if (kind == 0 && long_runs) text += std::string(8185 + random() % 10, 'a');  // at the match limit
            else if (kind == 1 && long_runs) text += std::string(4000 + random() % 13000, "ab"[random() % 2]);  // overflow
            else if (kind == 2 && long_runs) text += std::string(60 + random() % 3000, 'a') + std::string(1 + random() % 3, 'b') + "c";  // a run that rule 4's context may follow
            else if (kind < 4) text += std::string(8100 + random() % 90, '>') + std::string(1 + random() % 200, 'b');  // a refill inside the run
            else if (kind < 9) text += std::string(1 + random() % 70, "abc"[random() % 3]);
            else text += pieces[random() % std::size(pieces)];
        }
        return text;
    };
    struct Result {
        int status;
        std::string output;
        std::vector<Offer> offers;
        std::string message;
    };
    for (int round = 0; round < 300; ++round) {
        const bool long_runs = round % 3 == 0;
        const std::string text = random_text(long_runs);
        // Some filters let only the shortest lengths through.
        std::uint64_t lengths = round % 4 == 0 ? ~std::uint64_t{0}
                              : round % 4 == 1 ? random() & 0x1E
                                               : (std::uint64_t{random()} << 32 | random());
        if (long_runs) lengths |= std::uint64_t{1} << 63;
        const std::uint64_t two_word_lengths = round % 2 == 0 ? 0 : std::uint64_t{random()} << 32 | random();
        const std::uint64_t digit_lengths = random() & 0xFE;
        const unsigned salt = random();
        const auto allowed = [&](int rule, int length) {
            const std::uint64_t filter = rule == kTwoWords ? two_word_lengths
                                       : rule == kLetters  ? lengths
                                       : rule == kDigits   ? digit_lengths
                                                           : ~std::uint64_t{0};
            return ((filter >> std::min(length, 63)) & 1u) != 0;
        };
        const bool peek = round % 5 == 0;
        Result results[2];
        for (const bool plain : {true, false}) {
            probe = ScannerProbe();
            probe.run_lengths = lengths;
            probe.two_word_lengths = two_word_lengths;
            probe.digit_lengths = digit_lengths;
            probe.peek_in_every_action = peek;
            probe.accepts = [&](int rule) {
                const unsigned said = (static_cast<unsigned>(rule * 7919 + yyleng * 31 + yytext[0]) ^ salt) * 2654435761u;
                return allowed(rule, yyleng) && (said >> 16) % 3 == 0;
            };
            translation_state.scanner.stop_message = nullptr;
            const Scan scan = scan_text(text, plain ? yylex_reference : yylex);
            const std::string message = last_scanner_message();
            results[plain] = {scan.status, scan.output, probe.offers, message};
        }
        std::vector<Offer> plain_offers;
        for (const auto& o : results[true].offers)
            if (allowed(o.rule, static_cast<int>(o.text.size()))) plain_offers.push_back(o);
        const auto& jump_offers = results[false].offers;
        ASSERT_EQ(results[false].status, results[true].status) << text;
        ASSERT_EQ(results[false].output, results[true].output) << text;
        ASSERT_EQ(results[false].message, results[true].message) << text;
        ASSERT_EQ(jump_offers.size(), plain_offers.size()) << text;
        for (size_t i = 0; i < jump_offers.size(); ++i) {
            const Offer& a = jump_offers[i];
            const Offer& b = plain_offers[i];
            ASSERT_TRUE(a.rule == b.rule && a.text == b.text && a.condition == b.condition && a.peeked == b.peeked &&
                        a.read_ahead == b.read_ahead && a.accepted == b.accepted)
                << "offer " << i << ": " << describe(a) << " instead of " << describe(b) << " in " << text;
        }
    }
}

// ---- The span shortcut -----------------------------------------------------

// In WORD_START, where a word begins, the rule set's span shortcut is asked
// first: it may decline,
// name a span it knows, which it then gives again, or one for the scanner
// to take and tell it whether the span stayed clean. Within a span and in
// the reference walk it is not asked.
TEST_F(ScannerTest, SpanShortcutIsAskedInItsConditionAndHearsHowSpansEnd) {
    accept_only({kLetters, kAnyChar});
    const auto unknown = [](int length) { return SpanAnswer{SpanOffer::Unknown, length}; };
    probe.span_take = [&](std::string_view text) { return text.starts_with("ab") ? unknown(3) : text.starts_with("de") ? unknown(1) : SpanAnswer{}; };
    Scan scan = scan_text(" ab; c de\nfg");
    EXPECT_EQ(taken(), (std::vector<std::string>{"16: ", "2:ab", "16:;", "16: ", "2:c", "16: ", "2:de", "16:\n", "2:fg"}));
    // No span for "de": the scan from there offers rule 2 past a span of 1.
    EXPECT_EQ(probe.span_clean, (std::vector<bool>{true}));
    // Only where a word begins, never inside a span.
    EXPECT_EQ(probe.span_asked, "acdf");
    EXPECT_EQ(scan.output, " ab; c de\nfg");

    // Not clean: a span whose last byte a match inside it may read past
    // (rule 1 reads on over "b c" from the "b"), and one an action peeks
    // past. No span where the scan at its start takes input (which may pass
    // output on).
    const std::pair<const char*, std::vector<bool>> cases[] = {{" ab c.", {false}}, {" ab;c.", {false}}, {" ab\nc", {}}};
    for (const auto& [text, clean] : cases) {
        probe = ScannerProbe();
        accept_only({kAnyChar});
        probe.peek_in_every_action = text[3] == ';';
        probe.span_take = [&](std::string_view text) { return text.starts_with("ab") ? unknown(3) : SpanAnswer{}; };
        scan_text(text);
        EXPECT_EQ(probe.span_clean, clean) << text;
    }

    // A known span is given again and passed over in the condition it names.
    probe = ScannerProbe();
    probe.span_take = [](std::string_view text) { return text.starts_with("ab") ? SpanAnswer{SpanOffer::Known, 2} : SpanAnswer{}; };
    probe.span_give = [](std::string_view) {
        emit_string("XY");
        return IN_WORD;
    };
    scan = scan_text(" ab cd.");
    EXPECT_EQ(scan.output, " XY cd.");
    ASSERT_GE(probe.offers.size(), 2u);
    for (const auto& o : probe.offers) EXPECT_EQ(o.text.find_first_of("ab"), std::string::npos) << o.text;
    EXPECT_EQ(probe.offers[1].condition, IN_WORD);

    // Unless a candidate of the scan from there reaches past it: rule 1 over
    // "ab cd;" may be taken.
    probe = ScannerProbe();
    probe.span_take = [](std::string_view text) { return text.starts_with("ab") ? SpanAnswer{SpanOffer::Known, 2} : SpanAnswer{}; };
    scan = scan_text("ab cd;");
    EXPECT_EQ(describe(probe.offers.front()), "1:ab cd");

    probe = ScannerProbe();
    scan_text("ab cd.", yylex_reference);
    EXPECT_TRUE(probe.span_asked.empty());
}

// ---- Every scan starts clean ---------------------------------------------------

TEST_F(ScannerTest, EveryScanStartsInWordStartWithAnEmptyBuffer) {
    Scan scan = scan_text("<ab\ncd> er.<open tag");
    EXPECT_EQ(taken(), (std::vector<std::string>{"6:<ab", "16:\n", "7:cd>", "16: ", "3:er", "16:.", "6:<open tag"}));
    EXPECT_EQ(translation_state.scanner.start_condition, IN_TAG);

    scan = scan_text("ab;");
    ASSERT_FALSE(probe.offers.empty());
    EXPECT_EQ(probe.offers.front().condition, WORD_START);
    EXPECT_EQ(describe(probe.offers.front()), "5:ab");
    EXPECT_EQ(scan.output, "ab;");
}

}  // namespace
