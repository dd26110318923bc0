// Trace mode: rule numbers and names written into the translated text itself
// while the directive-switched flags trace_lines and trace_rules are on.
#pragma once

#include "translation_state.h"

// Writes the trace of one rule; trace_rule calls it only when a flag is on.
void emit_rule_trace(int number, const char* name);

// " %d" of the number when trace_lines is on, then "[%s(%s)]" of the name and
// the current match (as it stands at the call) when trace_rules is on. Every
// rule that fires calls this, so the common case, tracing off, stays inline.
inline void trace_rule(int number, const char* name) {
    if (translation_state.trace_lines || translation_state.trace_rules) emit_rule_trace(number, name);
}
