// The Unicode bridge: translates Unicode text through the 8-bit engine
// without losing a character. Characters Windows-1252 can hold go in as their
// bytes; every other character rides through as a stand-in byte.
//
// The stand-ins are two bytes Windows-1252 leaves undefined, so no text the
// engine is given otherwise contains them, and the rules treat them as plain
// non-letters. Consecutive carried characters get different stand-ins. In
// the output, repeats of one stand-in byte (other bytes between them aside)
// are the same character: the rule trace echoes a match right before the
// rule copies it. A change of stand-in byte moves on to the next character.
#include <vector>

#include "text_encoding.h"
#include "translate.h"

namespace {

constexpr char kStandIns[2] = {'\x81', '\x8D'};

bool is_stand_in(char b) { return b == kStandIns[0] || b == kStandIns[1]; }

// The characters the engine may see as themselves: those with a
// Windows-1252 byte, except NUL (it would end the text) and the five
// undefined bytes (two of them are the stand-ins).
std::optional<char> engine_byte(char32_t c) {
    if (c == 0) return std::nullopt;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);  // the common case, directly
    const auto encoded = encode_windows_1252(std::u32string_view(&c, 1));
    if (!encoded) return std::nullopt;
    const auto b = static_cast<unsigned char>((*encoded)[0]);
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) return std::nullopt;
    return static_cast<char>(b);
}

struct EngineText {
    std::string bytes;
    std::vector<char32_t> carried;  // the characters behind the stand-ins, in order
};

EngineText to_engine(std::u32string_view text) {
    EngineText out;
    out.bytes.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (const auto b = engine_byte(c)) {
            out.bytes[i] = *b;
        } else {
            out.bytes[i] = kStandIns[out.carried.size() % 2];
            out.carried.push_back(c);
        }
    }
    return out;
}

// decode_windows_1252 with the carried characters put back, in one pass.
std::u32string from_engine(const std::string& bytes, const std::vector<char32_t>& carried) {
    std::u32string text(bytes.size(), U'\0');
    size_t next = 0;            // index of the next carried character
    char current_stand_in = 0;  // the stand-in of carried[next - 1]
    for (size_t i = 0; i < bytes.size(); ++i) {
        text[i] = windows_1252_char(static_cast<unsigned char>(bytes[i]));
        if (!is_stand_in(bytes[i])) continue;
        if (bytes[i] != current_stand_in) {
            current_stand_in = bytes[i];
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
