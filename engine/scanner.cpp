// The matching engine's common ground: the ScanBuffer with its refills, the
// current match (yytext, yyleng) and how a candidate is set up in it, the
// fatal conditions, and peek_next_char. The two walks over a rule set stand
// on it: the reference walk (scanner_reference.cpp), which is lex's
// semantics and nothing more, and the engine the program runs
// (scanner_fast.cpp), which adds its shortcuts.
#include "scanner.h"

#include <algorithm>
#include <cstring>

#include "input_source.h"
#include "scanner_parts.h"
#include "translation_state.h"

char yytext[YYLMAX];
int yyleng = 0;

const char kTokenTooLarge[] = "token too large, exceeds YYLMAX";
const char kBufferOverflow[] = "input buffer overflow, can't enlarge buffer because scanner uses REJECT";

static void write_end_markers(ScannerState& s) {
    s.buffer[s.buffered] = '\0';
    s.buffer[s.buffered + 1] = '\0';
}

void empty_scan_buffer(ScannerState& s) {
    s.run_state = -1;
    s.set_run_rule = -1;
    s.next_word_start = -1;
    s.buffered = 0;
    s.match_start = 0;
    s.match_length = 0;
    s.input_ended = false;
    write_end_markers(s);
}

void keep_pending_text(ScannerState& s) {
    s.run_state = -1;  // positions move
    s.set_run_rule = -1;
    s.next_word_start = -1;
    if (s.span_end != kNoSpan) s.span_end -= s.match_start;
    const int kept = s.buffered - s.match_start;
    std::memmove(s.buffer, s.buffer + s.match_start, static_cast<size_t>(kept));
    s.match_start = 0;
    s.buffered = kept;
    write_end_markers(s);
}

// The next character of input comes from the source's next chunk, and the
// output so far is passed on first (next_input_chunk): a span in which that
// happens cannot be recorded from the output.
static bool takes_next_chunk() { return translation_state.input_cursor == translation_state.input_end; }

enum class Refill { Read, NothingMore, Overflow };

// Brings in the next line (or SCAN_REFILL_MAX characters of a longer one)
// after the pending text.
static Refill refill_scan_buffer(ScannerState& s) {
    keep_pending_text(s);
    if (s.input_ended) return Refill::NothingMore;
    const int room = SCAN_BUFFER_TEXT - s.buffered - 1;
    if (room <= 0) return Refill::Overflow;
    if (takes_next_chunk()) s.span_clean = false;
    const int stored = input_next_line(s.buffer + s.buffered, std::min(room, SCAN_REFILL_MAX));
    s.buffered += stored;
    write_end_markers(s);
    if (stored > 0) return Refill::Read;
    // Text is still pending: it is matched as it stands, and the input
    // counts as ended from now on.
    if (s.buffered > 0) s.input_ended = true;
    return Refill::NothingMore;
}

int scan_stops_at(const CompiledRules& rules, int length, int state) {
    auto& s = scanner();
    if (s.match_start + length < s.buffered) return length;
    // At the end markers: read on only if the automaton could go on.
    if (length > 0 && (rules.state_facts[state] & kStateGoesOn) == 0) return length;
    switch (refill_scan_buffer(s)) {
        case Refill::Read: return kReadOn;
        case Refill::Overflow: return kBufferFull;
        case Refill::NothingMore: break;
    }
    return length == 0 ? kEndOfInput : length;
}

void refill_at_end_of_text() {
    auto& s = scanner();
    // Nothing is pending, so the buffer has room and no span is open;
    // whether there was more is left for the scan to find again.
    if (s.match_start == s.buffered && !s.input_ended) static_cast<void>(refill_scan_buffer(s));
}

int stop_scan(const char* message) {
    auto& s = scanner();
    s.stop_message = message;
    s.unconsumed_after_stop = s.buffered - s.match_start;
    s.unconsumed_text.assign(s.buffer + s.match_start, static_cast<size_t>(s.unconsumed_after_stop));
    empty_scan_buffer(s);
    return SCAN_STOPPED;
}

int scan_outcome(int longest) {
    if (longest == kEndOfInput) {
        empty_scan_buffer(scanner());  // the next scan starts clean, whatever this text was
        return 0;
    }
    if (longest == kBufferFull) return stop_scan(kBufferOverflow);
    return kScanGoesOn;
}

void begin_word_start() { scanner().start_condition = WORD_START; }

int peek_next_char() {
    auto& s = scanner();
    const int at = s.match_start + s.match_length;
    if (at >= s.span_end) s.span_clean = false;
    if (at < s.buffered) return static_cast<unsigned char>(s.buffer[at]);
    if (s.input_ended) return END_OF_INPUT;
    if (takes_next_chunk()) s.span_clean = false;
    const int c = input_next_char();
    if (c == END_OF_INPUT) return END_OF_INPUT;
    // Stored where the next refill would have put it. A full buffer first
    // drops the consumed text before the match.
    if (s.buffered == SCAN_BUFFER_TEXT) keep_pending_text(s);
    s.buffer[s.buffered++] = static_cast<char>(c);
    write_end_markers(s);
    return c;
}

long scanner_unconsumed_count() { return scanner().unconsumed_after_stop; }

std::string_view scanner_unconsumed_text() { return scanner().unconsumed_text; }
