// The output side of a translation: the emitted bytes with the caret rule,
// their byte buffer, accent composition, and the stage between them and the
// sink that holds trailing white space back (in memory, HeldInMemory, unless
// the sink keeps it elsewhere).
#include "output_stage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "byte_runs.h"
#include "translation_state.h"

namespace {

constexpr std::string_view kAccentMarkers = "':^`~";
constexpr std::string_view kAccentLetters = "AEIOUNaeioun";

// Latin-1 code of marker x letter (letters in kAccentLetters order), 0 when
// the pair is no code. Forty-six codes.
constexpr unsigned char kAccentCodes[5][12] = {
    {193, 201, 205, 211, 218, 0, 225, 233, 237, 243, 250, 0},    // ' acute
    {196, 203, 207, 214, 220, 0, 228, 235, 239, 246, 252, 0},    // : diaeresis
    {194, 202, 206, 212, 219, 0, 226, 234, 238, 244, 251, 0},    // ^ circumflex
    {192, 200, 204, 210, 217, 0, 224, 232, 236, 242, 249, 0},    // ` grave
    {195, 0, 0, 213, 0, 209, 227, 0, 0, 245, 0, 241},            // ~ tilde
};

// Byte -> its position in the given characters plus one, 0 for the others,
// so composition looks a character up instead of searching for it.
constexpr std::array<unsigned char, 256> position_table(std::string_view chars) {
    std::array<unsigned char, 256> table{};
    for (size_t i = 0; i < chars.size(); ++i) table[static_cast<unsigned char>(chars[i])] = static_cast<unsigned char>(i + 1);
    return table;
}

constexpr auto kMarkerPosition = position_table(kAccentMarkers);
constexpr auto kLetterPosition = position_table(kAccentLetters);

// The code the marker at position `marker` (plus one) and the character
// after it form, or 0.
unsigned char accent_code(unsigned marker, char letter) {
    const unsigned l = kLetterPosition[static_cast<unsigned char>(letter)];
    return l == 0 ? 0 : kAccentCodes[marker - 1][l - 1];
}

// How many of the n bytes at p come before the next marker. The markers
// are spelled out for the byte-run scan and checked against kAccentMarkers.
template <unsigned char... Markers>
size_t run_before_marker(const char* p, size_t n) {
    static_assert(sizeof...(Markers) == kAccentMarkers.size() && (... && (kMarkerPosition[Markers] != 0)));
    return run_without<Markers...>(p, n);
}

bool is_trailing_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void put_to_sink(const char* bytes, size_t n) {
    auto& s = translation_state;
    if (n == 0 || s.output_stage.failed) return;
    if (!s.output_sink->put(bytes, n)) s.output_stage.failed = true;
}

void release_held_white_space() {
    auto& s = translation_state;
    auto& stage = s.output_stage;
    if (stage.sink_holds && !stage.failed) {
        TextSink& sink = *s.output_sink;
        if (!sink.held().release([&sink](const char* bytes, size_t n) { return sink.put(bytes, n); })) {
            stage.failed = true;
        }
    }
    stage.sink_holds = false;
    put_to_sink(stage.held_white_space.data(), stage.held_white_space.size());
    stage.held_white_space.clear();
}

void hold_white_space(const char* bytes, size_t n) {
    auto& s = translation_state;
    auto& stage = s.output_stage;
    stage.held_white_space.append(bytes, n);
    if (stage.held_white_space.size() < OutputStage::kHeldInMemory) return;
    // A long run goes on to the sink, which keeps it where memory stays small.
    if (!stage.failed && !s.output_sink->held().hold(stage.held_white_space.data(), stage.held_white_space.size())) {
        stage.failed = true;
    }
    stage.sink_holds = true;
    stage.held_white_space.clear();
}

}  // namespace

void start_output(TextSink& sink) {
    auto& s = translation_state;
    s.output.chars.clear();
    s.output_stage = OutputStage{};
    s.output_sink = &sink;
}

void pass_untrimmed(const char* bytes, size_t n) {
    size_t kept = n;
    while (kept > 0 && is_trailing_space(bytes[kept - 1])) --kept;
    if (kept > 0) {
        release_held_white_space();
        put_to_sink(bytes, kept);
    }
    hold_white_space(bytes + kept, n - kept);
}

void drain_output() {
    auto& s = translation_state;
    auto& chars = s.output.chars;
    if (chars.size() == 0) return;
    const size_t composed = compose_accents_piece(chars.data(), chars.size(), chars.data(), s.output_stage.pending_marker);
    pass_untrimmed(chars.data(), composed);
    chars.clear();
}

bool finish_output() {
    auto& s = translation_state;
    auto& stage = s.output_stage;
    const bool taken = !stage.failed;
    stage.pending_marker = 0;
    stage.held_white_space.clear();
    if (stage.sink_holds) s.output_sink->held().drop();
    stage.sink_holds = false;
    s.output.chars.clear();
    s.output_sink = nullptr;
    return taken;
}

bool HeldInMemory::hold(const char* bytes, size_t n) {
    bytes_.append(bytes, n);
    return true;
}

bool HeldInMemory::release(const Put& put) {
    const bool released = bytes_.empty() || put(bytes_.data(), bytes_.size());
    bytes_.clear();
    return released;
}

void HeldInMemory::drop() { bytes_.clear(); }

// Only a caret can be left out, so text without one is stored at once.
void emit_several(const char* text, int n) {
    if (std::memchr(text, '^', static_cast<size_t>(n)) == nullptr) {
        auto& s = translation_state;
        s.output.chars.append(text, static_cast<size_t>(n));
        s.last_stored_char = static_cast<unsigned char>(text[n - 1]);
        return;
    }
    for (int i = 0; i < n; ++i) emit_char(static_cast<unsigned char>(text[i]));
}

void emit_string(const char* text) {
    if (text == nullptr) return;
    while (*text != '\0') emit_char(static_cast<unsigned char>(*text++));
}

size_t compose_accents_piece(const char* in, size_t n, char* out, unsigned& pending_marker) {
    size_t kept = 0;
    size_t i = 0;
    if (pending_marker != 0 && n > 0) {
        if (const auto code = accent_code(pending_marker, in[0])) {
            out[kept++] = static_cast<char>(code);
            ++i;
        }
        pending_marker = 0;  // a marker that forms no code is dropped
    }
    while (i < n) {
        // Most of the output holds no marker: it is skipped over, and moved
        // only once a composition has made it shorter.
        const size_t run = run_before_marker<'\'', ':', '^', '`', '~'>(in + i, n - i);
        if (out + kept != in + i) std::memmove(out + kept, in + i, run);
        kept += run;
        i += run;
        if (i == n) break;
        const unsigned marker = kMarkerPosition[static_cast<unsigned char>(in[i])];
        if (i + 1 == n) {
            pending_marker = marker;  // its letter, if any, is in the next piece
            break;
        }
        if (const auto code = accent_code(marker, in[i + 1])) {
            out[kept++] = static_cast<char>(code);
            i += 2;
        } else {
            ++i;  // a marker that forms no code is dropped; the next one is examined anew
        }
    }
    return kept;
}

void compose_accents(std::string& text) {
    // The composed text is never longer, so it is written over the original;
    // a marker at its very end forms no code.
    unsigned pending_marker = 0;
    text.resize(compose_accents_piece(text.data(), text.size(), text.data(), pending_marker));
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        std::free(bytes_);
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

ByteBuffer& ByteBuffer::operator=(std::string_view text) {
    clear();
    append(text.data(), text.size());
    return *this;
}

ByteBuffer::~ByteBuffer() { std::free(bytes_); }

void ByteBuffer::append(const char* text, size_t n) {
    if (n == 0) return;
    if (capacity_ - size_ < n) grow(size_ + n);
    std::memcpy(bytes_ + size_, text, n);
    size_ += n;
}

void ByteBuffer::reserve(size_t n) {
    if (n <= capacity_) return;
    void* const bytes = std::realloc(bytes_, n);
    if (bytes == nullptr) throw std::bad_alloc();
    bytes_ = static_cast<char*>(bytes);
    capacity_ = n;
}

void ByteBuffer::grow(size_t at_least) { reserve(std::max({at_least, 2 * capacity_, size_t{64}})); }
