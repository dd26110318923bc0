// The engine as the web page's worker sees it: plain C functions over
// bytes in the module's memory. Every call that produces text leaves it in
// one result buffer (web_result_data, web_result_size) until the next call.
// The user's word pairs live here between translations; a Rarideve.ini is
// imported with the word file's own reader and exported in its format.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ini_text.h"
#include "text_file.h"
#include "translate.h"
#include "word_file.h"

namespace {

// What the last call produced; a decoded or encoded file also says its
// encoding and whether it has a byte-order mark.
struct Result {
    std::string bytes;
    FileEncoding encoding = FileEncoding::Utf8;
    bool byte_order_mark = false;
};
Result result;

// The user's pairs as the page keeps them (UTF-8), and as the engine gets
// them: rebuilt only after a change, so that the word tables are too.
std::vector<UserWord> pairs;
UserPairList engine_pairs;
bool pairs_changed = true;

std::string_view bytes_at(const char* data, size_t size) { return {data, size}; }

// The pairs the engine can take, in its Windows-1252 bytes; it leaves out
// the others, as it does with the editor's word file.
UserPairList current_engine_pairs() {
    if (!pairs_changed) return engine_pairs;
    auto list = std::make_shared<std::vector<UserPair>>();
    for (const auto& pair : pairs) {
        if (!engine_can_take(pair)) continue;
        list->push_back({*encode_windows_1252(decode_utf8(pair.abn)), *encode_windows_1252(decode_utf8(pair.accent)),
                         pair.type != U'F'});
    }
    engine_pairs = std::move(list);
    pairs_changed = false;
    return engine_pairs;
}

// Why the word list or the word file could not keep the pair; the page
// shows a text for each code. The texts are the trimmed ones.
enum PairFault : int {
    kPairFine = 0,
    kSlashInAbn = 1,         // the list parts the texts at the first '/'
    kUnusableInAbn = 2,      // a character the 8-bit engine cannot take
    kUnusableInAccent = 3,
    kLineEnd = 4,
    kHashInAccent = 5,
    kTooLong = 6,
    kUnstorable = 7,
};

bool engine_can_take_text(const std::string& utf8) { return engine_can_take(UserWord{U'F', utf8, ""}); }

// The first character of a text the engine cannot take, in UTF-8.
std::string first_unusable_character(const std::string& utf8) {
    if (!is_valid_utf8(utf8)) return {};
    for (const char32_t c : decode_utf8(utf8)) {
        auto character = encode_utf8(std::u32string_view(&c, 1));
        if (!engine_can_take_text(character)) return character;
    }
    return {};
}

PairFault find_pair_fault(const UserWord& pair) {
    if (pair.abn.find('/') != std::string::npos) return kSlashInAbn;
    if (!engine_can_take_text(pair.abn)) return kUnusableInAbn;
    if (!engine_can_take_text(pair.accent)) return kUnusableInAccent;
    switch (find_user_word_fault(pair)) {
        case UserWordFault::None: return kPairFine;
        case UserWordFault::LineEndInText: return kLineEnd;
        case UserWordFault::HashInAccent: return kHashInAccent;
        case UserWordFault::LineTooLong: return kTooLong;
        case UserWordFault::NotUtf8:
        case UserWordFault::UnusableType: break;
    }
    return kUnstorable;
}

UserWord pair_from(uint32_t type, const char* abn, size_t abn_size, const char* accent, size_t accent_size) {
    return UserWord{type, std::string(bytes_at(abn, abn_size)), std::string(bytes_at(accent, accent_size))};
}

// A Rarideve.ini holding the section alone, one line "%c%s#%s\n" a pair.
std::string word_file_text(const std::vector<UserWord>& words) {
    std::string text = "[Flerps Wogts]\n";
    for (const auto& word : words) {
        text += encode_utf8(std::u32string_view(&word.type, 1));
        text += word.abn + '#' + word.accent + '\n';
    }
    return text;
}

// Tells the page's worker how far a translation has read, as a share of
// the two passes over the input (the first finds the encoding); it passes
// the news on to the page, which shows it and knows the worker lives.
EM_JS(void, report_progress, (double share), {
    if (Module["onProgress"]) Module["onProgress"](share);
});

// The input's bytes read by the translation so far, reported at each
// hundredth of the two passes.
class ProgressReport {
public:
    explicit ProgressReport(size_t size) : whole_(2.0 * static_cast<double>(size)) {}
    void read(size_t bytes) {
        read_ += static_cast<double>(bytes);
        if (whole_ > 0 && read_ >= next_) {
            report_progress(std::min(read_ / whole_, 1.0));
            next_ = read_ + whole_ / 100;
        }
    }

private:
    double whole_;
    double read_ = 0;
    double next_ = 0;
};

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* web_result_data() { return result.bytes.data(); }
EMSCRIPTEN_KEEPALIVE size_t web_result_size() { return result.bytes.size(); }
// Of the last decoded or encoded file: 0 for UTF-8, 1 for Windows-1252.
EMSCRIPTEN_KEEPALIVE int web_result_encoding() { return result.encoding == FileEncoding::Windows1252; }
EMSCRIPTEN_KEEPALIVE int web_result_byte_order_mark() { return result.byte_order_mark; }

// Room for up to size bytes of text in the result buffer, which the page
// writes into and web_translate then translates: a text crosses
// into the module once. The last result is given up for it.
EMSCRIPTEN_KEEPALIVE char* web_input(size_t size) {
    result = {};
    result.bytes.resize(size);
    return result.bytes.data();
}

// Translates the first size bytes written into web_input's room as a whole
// text file, as the filter does: UTF-8 or Windows-1252 by content, a
// byte-order mark set aside, the input's trailing white space kept, the
// result in the input's encoding, reporting its progress on the way. 0 when
// complete, 1 when a scanner limit left the rest of the text untranslated.
EMSCRIPTEN_KEEPALIVE int web_translate(size_t size) {
    const std::string input = std::move(result.bytes);
    result = {};
    const std::string_view bytes(input.data(), size);
    size_t at = 0;
    ProgressReport progress(size);
    const StreamIo io{
        [&](char* into, size_t n) {
            const size_t got = std::min(n, bytes.size() - at);
            std::memcpy(into, bytes.data() + at, got);
            at += got;
            progress.read(got);
            return static_cast<long>(got);
        },
        [&](std::uint64_t offset) {
            at = static_cast<size_t>(offset);
            return true;
        },
        [&](const char* out, size_t n) {
            result.bytes.append(out, n);
            return true;
        },
    };
    return translate_stream(io).status == StreamStatus::Complete ? 0 : 1;
}

// Sets the three trace flags, which every later translation keeps until a
// directive in a text switches one: a text of directives alone, translated
// and thrown away.
EMSCRIPTEN_KEEPALIVE void web_set_trace(int rules, int lines, int syllables) {
    std::string directives;
    for (const auto& [on, letter] : {std::pair{rules, 'd'}, {lines, 'l'}, {syllables, 's'}}) {
        directives += "#%";
        directives += on ? '+' : '-';
        directives += letter;
        directives += '\n';
    }
    (void)translate_text(directives);
}

// A file's bytes as UTF-8 text, with the encoding and byte-order mark they
// came in.
EMSCRIPTEN_KEEPALIVE void web_decode(const char* bytes, size_t size) {
    const auto file = decode_text_file(bytes_at(bytes, size));
    result = {encode_utf8(file.text), file.encoding, file.byte_order_mark};
}

// UTF-8 text as a file's bytes in the given encoding (0 UTF-8, 1
// Windows-1252). 1 when Windows-1252 has no byte for a character.
EMSCRIPTEN_KEEPALIVE int web_encode(const char* utf8, size_t size, int encoding, int byte_order_mark) {
    const TextFile file{encoding ? FileEncoding::Windows1252 : FileEncoding::Utf8, byte_order_mark != 0,
                        decode_utf8(bytes_at(utf8, size))};
    auto bytes = encode_text_file(file);
    if (!bytes) return 1;
    result = {std::move(*bytes), file.encoding, file.byte_order_mark};
    return 0;
}

// ---- The user's word pairs (texts in UTF-8) ---------------------------------

// Why the pair cannot be kept (a PairFault); for a character the engine
// cannot take, that character is the result.
EMSCRIPTEN_KEEPALIVE int web_pair_fault(uint32_t type, const char* abn, size_t abn_size, const char* accent,
                                        size_t accent_size) {
    const auto pair = pair_from(type, abn, abn_size, accent, accent_size);
    const auto fault = find_pair_fault(pair);
    if (fault == kUnusableInAbn) result = {first_unusable_character(pair.abn)};
    if (fault == kUnusableInAccent) result = {first_unusable_character(pair.accent)};
    return fault;
}

EMSCRIPTEN_KEEPALIVE void web_pairs_clear() {
    pairs.clear();
    pairs_changed = true;
}

// Adds a pair for the translations.
EMSCRIPTEN_KEEPALIVE void web_pairs_add(uint32_t type, const char* abn, size_t abn_size, const char* accent,
                                        size_t accent_size) {
    pairs.push_back(pair_from(type, abn, abn_size, accent, accent_size));
    pairs_changed = true;
}

EMSCRIPTEN_KEEPALIVE size_t web_pair_count() { return pairs.size(); }
// 0 for an index past the end.
EMSCRIPTEN_KEEPALIVE uint32_t web_pair_type(size_t index) { return index < pairs.size() ? pairs[index].type : 0; }
// The pair's ABN text (which 0) or accent text (which 1) as the result;
// empty for an index past the end.
EMSCRIPTEN_KEEPALIVE void web_pair_text(size_t index, int which) {
    result = {};
    if (index < pairs.size()) result.bytes = which == 0 ? pairs[index].abn : pairs[index].accent;
}

// Replaces the pairs by those of the section "[Flerps Wogts]" of a
// Rarideve.ini's bytes: 1. A file without the section is no word file: 0,
// and the pairs stay as they were.
EMSCRIPTEN_KEEPALIVE int web_pairs_import(const char* bytes, size_t size) {
    const auto file = bytes_at(bytes, size);
    if (!find_section(split_ini_lines(file), "Flerps Wogts", NameMatch::Exact)) return 0;
    pairs = user_words_in(file);
    pairs_changed = true;
    return 1;
}

// The pairs as a Rarideve.ini holding the section alone, as the result. 1
// when a pair could not be read back as itself (the word file's own check).
EMSCRIPTEN_KEEPALIVE int web_pairs_export() {
    for (const auto& pair : pairs) {
        if (find_user_word_fault(pair) != UserWordFault::None) {
            result = {"the word file cannot hold the pair " + pair.abn + " / " + pair.accent};
            return 1;
        }
    }
    result = {word_file_text(pairs)};
    return 0;
}

}  // extern "C"

int main() {
    set_user_word_source(current_engine_pairs);
    return 0;
}
