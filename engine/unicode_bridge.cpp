// The Unicode bridge: translates Unicode text through the 8-bit engine
// without losing a character. Characters Windows-1252 can hold go in as their
// bytes; every other character rides through as a stand-in byte.
//
// The stand-ins (text_encoding.h) are two bytes Windows-1252 leaves
// undefined, so no text the engine is given otherwise contains them, and the
// rules treat them as plain non-letters. Consecutive carried characters get
// different stand-ins. In the output, repeats of one stand-in byte (other
// bytes between them aside) are the same character: the rule trace echoes a
// match right before the rule copies it. A change of stand-in byte moves on
// to the next character.
#include <vector>

#include "text_encoding.h"
#include "translate.h"

namespace {

struct EngineText {
    std::string bytes;
    std::vector<char32_t> carried;  // the characters behind the stand-ins, in order
};

EngineText to_engine(std::u32string_view text) {
    EngineText out;
    out.bytes.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (const unsigned char b = engine_byte(c)) {
            out.bytes[i] = static_cast<char>(b);
        } else {
            out.bytes[i] = static_cast<char>(kStandIns[out.carried.size() % 2]);
            out.carried.push_back(c);
        }
    }
    return out;
}

// decode_windows_1252 with the carried characters put back, in one pass.
std::u32string from_engine(const std::string& bytes, const std::vector<char32_t>& carried) {
    std::u32string text(bytes.size(), U'\0');
    size_t next = 0;            // index of the next carried character
    unsigned char current_stand_in = 0;  // the stand-in of carried[next - 1]
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = windows_1252_char(b);
        if (!is_stand_in(b)) continue;
        if (b != current_stand_in) {
            current_stand_in = b;
            ++next;
        }
        // More groups than carried characters cannot come from the text;
        // such a byte keeps its own character rather than being dropped.
        if (next <= carried.size()) text[i] = carried[next - 1];
    }
    return text;
}

}  // namespace

TranslationOutcome translate_unicode(std::u32string& text) {
    auto engine_text = to_engine(text);
    const auto outcome = translate_text(engine_text.bytes);
    text = from_engine(engine_text.bytes, engine_text.carried);
    return outcome;
}

TranslationOutcome translate_utf8(std::string& text) {
    auto unicode = decode_utf8(text);
    const auto outcome = translate_unicode(unicode);
    text = encode_utf8(unicode);
    return outcome;
}
