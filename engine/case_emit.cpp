// Case-preserving emission of replacements and matches, and key comparison.
#include "case_emit.h"

#include "output_stage.h"
#include "scanner.h"
#include "translation_state.h"

CaseMode case_mode_of(const char* text) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (!is_ascii_upper(first)) return CASE_LOWER;
    if (text[1] != '\0') return is_ascii_upper(static_cast<unsigned char>(text[1])) ? CASE_UPPER : CASE_CAPITAL;
    // A lone capital: "O" in "OPEN" is upper case, in "Open" a capital.
    if (is_ascii_upper(translation_state.last_match_char)) return CASE_UPPER;
    return is_ascii_upper(peek_next_char()) ? CASE_UPPER : CASE_CAPITAL;
}

void emit_cased_char(int c, CaseMode& mode) {
    switch (mode) {
    case CASE_LOWER:
        emit_char(c);
        break;
    case CASE_CAPITAL:
        emit_char(to_ascii_upper(c));
        if (is_ascii_letter(c)) mode = CASE_LOWER;
        break;
    case CASE_UPPER:
        emit_char(to_ascii_upper(c));
        break;
    }
}

void emit_cased(const char* text, CaseMode mode) {
    // emit_cased_char character by character, with the mode decided once:
    // a capital falls to lower case after the first letter.
    if (mode == CASE_CAPITAL) {
        while (*text != '\0') {
            const auto c = static_cast<unsigned char>(*text++);
            emit_char(to_ascii_upper(c));
            if (is_ascii_letter(c)) {
                mode = CASE_LOWER;
                break;
            }
        }
    }
    if (mode == CASE_LOWER) {
        for (; *text != '\0'; ++text) emit_char(static_cast<unsigned char>(*text));
    } else {
        for (; *text != '\0'; ++text) emit_char(to_ascii_upper(static_cast<unsigned char>(*text)));
    }
}

void emit_replacement(const char* text) { emit_cased(text, case_mode_of(yytext)); }

void emit_match_but_last() {
    int length = 0;
    while (yytext[length] != '\0') ++length;
    if (length > 0) yytext[length - 1] = '\0';
    emit_replacement(yytext);
}

bool match_prefix_ci(const char* text, const char* pattern) {
    for (; *pattern != '\0'; ++pattern, ++text) {
        if (to_ascii_lower(static_cast<unsigned char>(*text)) != static_cast<unsigned char>(*pattern)) return false;
    }
    return true;
}

void replace_in_match(const char* pattern, const char* replacement) {
    int pattern_length = 0;
    while (pattern[pattern_length] != '\0') ++pattern_length;
    CaseMode mode = case_mode_of(yytext);
    for (const char* at = yytext; *at != '\0';) {
        if (pattern_length > 0 && match_prefix_ci(at, pattern)) {
            emit_cased(replacement, mode);
            // What follows a replacement is copied as it stands in the source.
            mode = CASE_LOWER;
            at += pattern_length;
        } else {
            emit_cased_char(static_cast<unsigned char>(*at), mode);
            ++at;
        }
    }
}

bool keys_equal(const char* key, const char* text) {
    while (*key != '\0') {
        const unsigned c = kFoldedByte[static_cast<unsigned char>(*text++)];
        if (c != static_cast<unsigned char>(*key)) {
            if (c == kWhiteSpaceMark) continue;
            return false;  // a different character, or the end of the text
        }
        ++key;
    }
    return true;
}
