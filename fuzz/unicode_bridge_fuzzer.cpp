// Fuzzes the Unicode bridge and the text decoders in front of it. The input
// is taken as a file's bytes: valid UTF-8 is decoded as UTF-8, anything else
// as Windows-1252, as documents and the filter read files. The first byte
// sets the trace switches. Besides the sanitizers it checks that
// - both decoders round-trip through their encoders;
// - every character the bridge must carry past the 8-bit engine (no
//   Windows-1252 byte, NUL, or a byte Windows-1252 leaves undefined) comes
//   back exactly once and in order; with a trace switch on, or with
//   directives in the text, a traced match may be echoed, so there the
//   check is on runs of equal characters;
// - the UTF-8 form of the result is valid UTF-8.
// Texts with a long run of letters are passed over (has_slow_letter_run).
#include <vector>

#include "fuzz_support.h"
#include "text_file.h"

namespace {

bool must_be_carried(char32_t c) {
    if (c == 0 || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return true;
    return !encode_windows_1252(std::u32string_view(&c, 1));
}

std::u32string carried_characters(std::u32string_view text, bool collapse_runs) {
    std::u32string carried;
    for (const char32_t c : text) {
        if (!must_be_carried(c)) continue;
        if (collapse_runs && !carried.empty() && carried.back() == c) continue;
        carried.push_back(c);
    }
    return carried;
}

std::string describe(std::u32string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < 60; ++i) {
        char code[12];
        std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(text[i]));
        out += code;
    }
    return out;
}

void check_decoders_round_trip(std::string_view bytes) {
    if (is_valid_utf8(bytes)) {
        FUZZ_REQUIRE(encode_utf8(decode_utf8(bytes)) == bytes, "UTF-8 round trip of %s", printable(bytes).c_str());
    }
    const auto encoded = encode_windows_1252(decode_windows_1252(bytes));
    FUZZ_REQUIRE(encoded && *encoded == bytes, "Windows-1252 round trip of %s", printable(bytes).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    install_fuzz_user_words();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    check_decoders_round_trip(bytes);
    if (has_slow_letter_run(bytes)) return -1;

    const auto input = decode_text_file(bytes).text;
    reset_engine_state(data[0]);
    const bool may_echo = any_trace_on() || input.find(U"#%") != std::u32string::npos;
    auto output = input;
    translate_unicode(output);

    const auto expected = carried_characters(input, may_echo);
    const auto returned = carried_characters(output, may_echo);
    FUZZ_REQUIRE(returned == expected, "carried characters changed\ninput:    %s\nreturned: %s",
                 describe(expected).c_str(), describe(returned).c_str());
    FUZZ_REQUIRE(is_valid_utf8(encode_utf8(output)), "the result does not encode as valid UTF-8");
    return 0;
}
