// TranslationState: every piece of the engine's program-wide state, in one
// place. Each member's rules live with the operations that own it (named in
// the comments); the lifetimes across translate_text calls are noted here.
// This header and the ones it includes hold data only, so every part of the
// engine can include it without reaching the others' operations.
#pragma once

#include <functional>

#include "output_buffer.h"
#include "scanner_state.h"
#include "stress_state.h"
#include "translate.h"
#include "word_memo_state.h"
#include "word_table_state.h"

class TextSource;
class TextSink;

struct TranslationState {
    // Input (input_source.cpp) and output (output_stage.cpp). The input is
    // taken from the source a chunk at a time ([input_begin, input_end) the
    // chunk in hand), and the output goes to the sink through the output
    // stage each time a chunk is done. All of it is set by every call.
    const char* input_begin = nullptr;
    const char* input_cursor = nullptr;
    const char* input_end = nullptr;
    TextSource* input_source = nullptr;
    TextSink* output_sink = nullptr;
    OutputBuffer output;           // emptied into the sink after each chunk
    OutputStage output_stage;
    unsigned char last_stored_char = 0;  // survives every call; never reset

    // Matching engine (scanner.cpp): buffer, match, start condition (the
    // current match's text, yytext and yyleng, stands apart in scanner.h).
    // The buffer is created by the first scan and emptied at the end of each.
    ScannerState scanner;
    int last_match_char = 0;       // survives calls; written by rule actions

    // Word tables (word_tables.cpp): rebuilt by a call whose user word
    // source hands back another list than the one they were built with
    // (held here, so that its address cannot come back for another list).
    WordTable full_words;
    WordTable part_words;
    WordTable double_words;
    std::function<UserPairList()> user_word_source;
    UserPairList tables_built_with;
    bool tables_built = false;
    unsigned table_builds = 0;  // how often they were built

    // Word memo (word_memo.cpp): survives calls; emptied when the word
    // tables are built anew.
    WordMemo word_memo;

    // Syllable stress model (stress.cpp): survives calls; reset only by
    // start_word when a whole-word lookup misses.
    SyllableState syllables;
    unsigned words_started = 0;  // how often start_word set the state up

    // Trace mode (trace.cpp): off at start, switched only by directives in
    // a translated text, never reset between calls.
    int trace_rules = 0;
    int trace_lines = 0;
    int trace_syllables = 0;
};

extern TranslationState translation_state;
