// placeholder until the matching engine lands: only the match aliases.
#include "scanner.h"

#include "pipeline.h"
#include "translation_state.h"

char* const yytext = translation_state.scanner.yytext;
int& yyleng = translation_state.scanner.yyleng;

void begin_word_start() { translation_state.scanner.start_condition = WORD_START; }
void scanner_begin(int c) { translation_state.scanner.start_condition = c; }
void copy_match() { emit_prefix(yytext, yyleng); }
int peek_next_char() { return END_OF_INPUT; }
long scanner_unconsumed_count() { return 0; }
