// Trace output of the rule actions and the word-table lookups, and what
// the flags stand at for those outside the engine.
#include "trace.h"

#include <charconv>

#include "output_stage.h"
#include "scanner.h"
#include "translate.h"
#include "translation_state.h"

void emit_rule_trace(int number, const char* name) {
    if (translation_state.trace_lines) {
        // to_chars rather than printf: the web build would carry all of
        // printf for this one number.
        char formatted[16] = {' '};
        *std::to_chars(formatted + 1, formatted + sizeof formatted - 1, number).ptr = '\0';
        emit_string(formatted);
    }
    if (translation_state.trace_rules) {
        emit_char('[');
        emit_string(name);
        emit_char('(');
        emit_string(yytext);
        emit_char(')');
        emit_char(']');
    }
}

TraceFlags trace_flags() {
    return {translation_state.trace_rules != 0, translation_state.trace_lines != 0,
            translation_state.trace_syllables != 0};
}
