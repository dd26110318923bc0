// Trace output of the rule actions and the word-table lookups.
#include "trace.h"

#include <cstdio>

#include "pipeline.h"
#include "scanner.h"
#include "translation_state.h"

void emit_rule_trace(int number, const char* name) {
    if (translation_state.trace_lines) {
        char formatted[16];
        std::snprintf(formatted, sizeof formatted, " %d", number);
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
