// The byte buffer the engine writes its output into. Operations in
// output_stage.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A growable run of bytes of our own, so that storing one byte is a
// compare, a store and an increment; growing (doubling) is out of line, and
// nothing is ever cut. Operations in output_stage.cpp.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(std::string_view text);
    ~ByteBuffer();

    void push(char c) {
        if (size_ == capacity_) grow(size_ + 1);
        bytes_[size_++] = c;
    }
    void append(const char* text, size_t n);
    // append of n <= N bytes from a text with N readable bytes: a copy of
    // the fixed size N is far cheaper than one of the exact length, and
    // what it copies past the n bytes is never read.
    template <size_t N>
    void append_short(const char* text, size_t n) {
        if (capacity_ - size_ < N) grow(size_ + N);
        std::memcpy(bytes_ + size_, text, N);
        size_ += n;
    }
    void reserve(size_t n);
    void clear() { size_ = 0; }

    char* data() { return bytes_; }
    size_t size() const { return size_; }
    std::string_view view() const { return {bytes_, size_}; }
    operator std::string() const { return std::string(view()); }
    friend bool operator==(const ByteBuffer& buffer, std::string_view text) { return buffer.view() == text; }

private:
    [[gnu::noinline]] void grow(size_t at_least);

    char* bytes_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// The output of one translation. It grows as needed, so nothing is ever cut;
// translate_text reserves twice the text's length up front.
struct OutputBuffer {
    ByteBuffer chars;
};

// What stands between the emitted bytes and the finished output: a marker
// at the end of what has been composed waits for the character after it,
// and trailing white space waits for a character that is not white space
// (a run longer than kHeldInMemory goes on to the sink, which keeps it).
struct OutputStage {
    static constexpr size_t kHeldInMemory = 64 * 1024;
    unsigned pending_marker = 0;   // position of the marker plus one, 0 for none
    std::string held_white_space;  // the end of the run; what the sink holds comes before it
    bool sink_holds = false;        // the sink holds the start of the run
    bool failed = false;            // the sink refused output; the rest is not taken
};
