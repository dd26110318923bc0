// Translation of a text file's bytes, a piece at a time, over the reads and
// writes the caller hands in (this file does no I/O of its own). With the
// encoding decided by content (valid UTF-8, its byte-order mark set aside,
// else Windows-1252) a first pass only reads; the second pass turns the
// bytes into the engine's a chunk at a time, translates them, and writes the
// output back in the input's encoding as it comes, followed by the input's
// own trailing white space, which the engine trims from its output. With a
// fixed encoding there is one pass, which writes out what each read brought
// before it reads again.
//
// The bytes go to the engine as the Unicode bridge would hand them over:
// characters the engine takes as their Windows-1252 bytes, every other
// character as alternating stand-in bytes (text_encoding.h), put back in
// order on the way out.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "byte_runs.h"
#include "case_emit.h"
#include "pipeline.h"
#include "text_encoding.h"
#include "text_file.h"
#include "translate.h"

namespace {

constexpr size_t kChunk = 64 * 1024;

// One chunk of room for reads, not zeroed: each read fills what is used.
class ChunkBuffer {
public:
    std::span<char> span() const { return {storage_.get(), kChunk}; }

private:
    std::unique_ptr<char[]> storage_{new char[kChunk]};
};

// Where the white space at the end of bytes begins.
size_t trailing_space_start(const char* bytes, size_t n) {
    while (n > 0 && is_white_space(static_cast<unsigned char>(bytes[n - 1]))) --n;
    return n;
}

constexpr size_t put_utf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// The engine bytes from 0x80 on as UTF-8 (their Windows-1252 characters),
// at most three bytes each; the stand-ins have none (size 0), since the
// character behind them is decided apart.
struct Utf8OfByte {
    char bytes[3];
    unsigned char size;
};
constexpr size_t kLongestUtf8OfByte = 3;
constexpr std::array<Utf8OfByte, 128> kUtf8OfHighByte = [] {
    std::array<Utf8OfByte, 128> table{};
    for (size_t i = 0; i < table.size(); ++i) {
        const auto b = static_cast<unsigned char>(0x80 + i);
        if (is_stand_in(b)) continue;
        char utf8[4] = {};
        table[i].size = static_cast<unsigned char>(put_utf8(windows_1252_char(b), utf8));
        for (size_t k = 0; k < kLongestUtf8OfByte; ++k) table[i].bytes[k] = utf8[k];
    }
    return table;
}();
static_assert([] {
    for (const auto& entry : kUtf8OfHighByte) {
        if (entry.size > kLongestUtf8OfByte) return false;
    }
    return true;
}());

// What the first pass learns: the encoding, the size, where the trailing
// white space begins, and the first bytes (which may refuse the text).
struct Survey {
    bool utf8 = true;
    bool byte_order_mark = false;
    std::uint64_t size = 0;
    std::uint64_t trailing_start = 0;  // just after the last byte that is not white space
    std::string start;                 // the first four bytes, or all when fewer
};

// Checks UTF-8 a piece at a time; a sequence cut by the end of a piece is
// finished with the next.
class Utf8Check {
public:
    void feed(const unsigned char* p, size_t n) {
        size_t i = 0;
        if (cut_ > 0) {
            const size_t need = utf8_sequence_length(cut_bytes_[0]);
            while (cut_ < need && i < n) cut_bytes_[cut_++] = p[i++];
            if (cut_ < need) return;
            char32_t c;
            valid_ = valid_ && decode_utf8_char(view(cut_bytes_, need), 0, c) == need;
            cut_ = 0;
        }
        while (valid_ && i < n) {
            i += ascii_run<false>(reinterpret_cast<const char*>(p) + i, n - i);
            if (i == n) break;
            const size_t length = utf8_sequence_length(p[i]);
            if (length == 0) {
                valid_ = false;
                break;
            }
            if (i + length > n) {
                cut_ = n - i;
                std::memcpy(cut_bytes_, p + i, cut_);
                break;
            }
            char32_t c;
            valid_ = decode_utf8_char(view(p, n), i, c) == length;
            i += length;
        }
    }
    bool valid_at_end() const { return valid_ && cut_ == 0; }

private:
    static std::string_view view(const unsigned char* p, size_t n) { return {reinterpret_cast<const char*>(p), n}; }

    bool valid_ = true;
    unsigned char cut_bytes_[4] = {};
    size_t cut_ = 0;
};

// Reads from the input; false on a failure.
bool read_some(const StreamIo& io, char* into, size_t n, size_t& got) {
    const long r = io.read(into, n);
    if (r < 0) return false;
    got = static_cast<size_t>(r);
    return true;
}

bool survey(const StreamIo& io, Survey& out, std::span<char> buffer) {
    Utf8Check check;
    for (;;) {
        size_t got = 0;
        if (!read_some(io, buffer.data(), buffer.size(), got)) return false;
        if (got == 0) break;
        out.start.append(buffer.data(), std::min(got, 4 - out.start.size()));
        check.feed(reinterpret_cast<const unsigned char*>(buffer.data()), got);
        if (const size_t last = trailing_space_start(buffer.data(), got); last > 0) out.trailing_start = out.size + last;
        out.size += got;
    }
    out.utf8 = check.valid_at_end();
    out.byte_order_mark = out.utf8 && out.start.starts_with(kUtf8ByteOrderMark);
    return true;
}

// Reads the first bytes of a one-pass input: up to four, or fewer once they
// can no longer begin a byte-order mark. False on a failure.
bool read_start(const StreamIo& io, std::string& start) {
    const auto may_begin_mark = [&] {
        return start.empty() || std::string_view("\0\xEF\xFE\xFF", 4).find(start[0]) != std::string_view::npos;
    };
    char bytes[4];
    while (start.size() < sizeof bytes && may_begin_mark()) {
        size_t got = 0;
        if (!read_some(io, bytes, sizeof bytes - start.size(), got)) return false;
        if (got == 0) break;
        start.append(bytes, got);
    }
    return true;
}

// The characters behind the stand-ins, from the input converter to the
// output decoder; numbered from 0 in the order they were met.
struct CarriedCharacters {
    std::deque<char32_t> waiting;  // numbers [first, first + waiting.size())
    std::uint64_t first = 0;
    std::uint64_t count() const { return first + waiting.size(); }
    void push(char32_t c) { waiting.push_back(c); }
    // The character with this number; every lower number is let go.
    char32_t take(std::uint64_t number) {
        while (first < number) {
            waiting.pop_front();
            ++first;
        }
        return waiting.front();
    }
};

// Collects output bytes and writes them in large pieces.
class Writer {
public:
    explicit Writer(const StreamIo& io) : io_(io), buffer_(new char[kBufferSize]) {}
    void put(const char* bytes, size_t n) {
        if (used_ + n > kChunk) flush();
        if (n > kChunk) {
            write(bytes, n);
            return;
        }
        std::memcpy(buffer_.get() + used_, bytes, n);
        used_ += n;
    }
    void put(char c) {
        if (used_ == kChunk) flush();
        buffer_[used_++] = c;
    }
    // Engine bytes as UTF-8, each its Windows-1252 character, up to the
    // first stand-in; returns how many bytes were taken.
    size_t put_as_utf8(const char* bytes, size_t n) {
        constexpr size_t kPiece = kChunk / kLongestUtf8OfByte;
        for (size_t done = 0; done < n;) {
            const size_t piece = std::min(kPiece, n - done);
            if (used_ + kLongestUtf8OfByte * piece > kChunk) flush();
            char* out = buffer_.get() + used_;
            const char* in = bytes + done;
            const char* const end = in + piece;
            while (in != end) {
                const size_t run = copy_ascii_run(in, static_cast<size_t>(end - in), out);  // ASCII is its own UTF-8
                out += run;
                in += run;
                if (in == end) break;
                const auto& utf8 = kUtf8OfHighByte[static_cast<unsigned char>(*in) - 0x80];
                if (utf8.size == 0) {
                    used_ = static_cast<size_t>(out - buffer_.get());
                    return static_cast<size_t>(in - bytes);
                }
                std::memcpy(out, utf8.bytes, sizeof utf8.bytes);
                out += utf8.size;
                ++in;
            }
            used_ = static_cast<size_t>(out - buffer_.get());
            done += piece;
        }
        return n;
    }
    bool flush() {
        write(buffer_.get(), used_);
        used_ = 0;
        return !failed_;
    }
    bool failed() const { return failed_; }
    // What the output holds back could not be kept: the output fails as a
    // write would. Always false.
    bool fail() {
        failed_ = true;
        return false;
    }

private:
    static constexpr size_t kBufferSize = kChunk + 8;

    void write(const char* bytes, size_t n) {
        if (n == 0 || failed_) return;
        failed_ = !io_.write(bytes, n);
    }
    const StreamIo& io_;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
    bool failed_ = false;
};

// White space that waits, kept where the caller keeps it (else in memory);
// when it cannot be kept or read back, the output fails.
class HeldRun final : public HeldWhiteSpace {
public:
    HeldRun(const StreamIo& io, Writer& writer)
        : run_(io.held_white_space ? io.held_white_space() : std::make_unique<HeldInMemory>()), writer_(writer) {}

    bool hold(const char* bytes, size_t n) override { return run_->hold(bytes, n) || writer_.fail(); }
    bool release(const Put& put) override { return run_->release(put) || writer_.fail(); }
    void drop() override { run_->drop(); }

    // Hands the run to the writer, behind what it has been given.
    bool release_to_writer() {
        return release([this](const char* bytes, size_t n) {
            writer_.put(bytes, n);
            return !writer_.failed();
        });
    }

private:
    std::unique_ptr<HeldWhiteSpace> run_;
    Writer& writer_;
};

// The input, converted to engine bytes a chunk at a time, in place: a
// character never takes more engine bytes than it has bytes in the file.
// Its length is known when the encoding was decided by a first pass; a
// one-pass input is read to its end, each piece's output written before the
// next read, and keeps its own trailing white space as it goes.
class EngineBytesSource final : public TextSource {
public:
    // A second pass over `length` bytes, after the byte-order mark.
    EngineBytesSource(const StreamIo& io, bool utf8, std::uint64_t length, CarriedCharacters& carried)
        : io_(io), utf8_(utf8), left_(length), carried_(carried) {}
    // One pass, the bytes read so far (the byte-order mark set aside) first.
    EngineBytesSource(const StreamIo& io, bool utf8, std::string_view read_so_far, Writer& writer,
                      CarriedCharacters& carried)
        : io_(io),
          utf8_(utf8),
          carried_(carried),
          writer_(&writer),
          read_ahead_(read_so_far.size()),
          trailing_(std::in_place, io, writer) {
        std::memcpy(bytes_.get(), read_so_far.data(), read_so_far.size());
    }

    bool next_chunk(const char*& begin, const char*& end) override {
        if (failed_ || exhausted()) return false;
        std::memmove(bytes_.get(), bytes_.get() + cut_at_, cut_);
        size_t got = 0;
        if (!fetch(bytes_.get() + cut_, got)) return false;
        const size_t n = utf8_ ? convert_utf8(cut_ + got) : convert_1252(got);
        begin = bytes_.get();
        end = bytes_.get() + n;
        return true;
    }

    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }
    bool exhausted() const { return left_ ? *left_ == 0 : ended_ && cut_ == 0; }
    bool took_stray_bytes() const { return stray_bytes_; }
    // Writes the white space a one-pass input ended with; false when it
    // could not be kept.
    bool write_trailing_white_space() { return trailing_->release_to_writer(); }

private:
    // The next bytes of the input, behind the cut sequence; false on a failure.
    bool fetch(char* into, size_t& got) {
        if (read_ahead_ > 0) {
            got = std::exchange(read_ahead_, 0);
            return keep_trailing_white_space(into, got);
        }
        if (writer_ != nullptr && !writer_->flush()) return fail({});
        const size_t want = left_ ? static_cast<size_t>(std::min<std::uint64_t>(*left_, kChunk)) : kChunk;
        if (!read_some(io_, into, want, got)) return fail({});
        if (left_) {
            if (got == 0) return fail("the input got shorter while it was read");
            *left_ -= got;
        } else {
            ended_ = got == 0;
            return keep_trailing_white_space(into, got);
        }
        return true;
    }

    bool fail(std::string why) {
        failed_ = true;
        failure_ = std::move(why);
        return false;
    }

    // False when it cannot be kept (the writer has failed).
    bool keep_trailing_white_space(const char* bytes, size_t n) {
        const size_t start = trailing_space_start(bytes, n);
        if (start > 0) trailing_->drop();
        if (start == n || trailing_->hold(bytes + start, n - start)) return true;
        return fail({});
    }

    // Windows-1252 input is the engine's bytes but for the few it carries.
    size_t convert_1252(size_t n) {
        char* const text = bytes_.get();
        for (size_t i = ascii_run<true>(text, n); i < n; i += 1 + ascii_run<true>(text + i + 1, n - i - 1)) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (!engine_cannot_take(b)) continue;
            text[i] = next_stand_in();
            carried_.push(b);
        }
        return n;
    }

    size_t convert_utf8(size_t n) {
        char* const text = bytes_.get();
        const std::string_view bytes(text, n);
        size_t kept = 0;
        size_t i = 0;
        while (i < n) {
            // ASCII but NUL is its own engine byte; it moves only once a
            // longer character before it has made the text shorter.
            const size_t run = ascii_run<true>(text + i, n - i);
            if (kept != i) std::memmove(text + kept, text + i, run);
            kept += run;
            i += run;
            if (i == n) break;
            char32_t c = 0;
            const size_t length = decode_character(bytes, i, c);
            if (length == 0) break;  // finished by the next read
            i += length;
            if (const unsigned char b = engine_byte(c)) {
                text[kept++] = static_cast<char>(b);
            } else {
                text[kept++] = next_stand_in();
                carried_.push(c);
            }
        }
        cut_at_ = i;
        cut_ = n - i;
        return kept;
    }

    bool more_may_come() const { return left_ ? *left_ > 0 : !ended_; }

    // The character at bytes[i] and how many bytes it has; 0 when it is cut
    // by the end of what has been read so far.
    size_t decode_character(std::string_view bytes, size_t i, char32_t& c) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (utf8_sequence_length(lead) > bytes.size() - i && more_may_come()) return 0;
        if (const size_t length = decode_utf8_char(bytes, i, c)) return length;
        // Not UTF-8 after all (a file changed since the first pass, or an
        // input said to be UTF-8 that is not): its bytes go on as
        // Windows-1252 characters rather than being lost.
        stray_bytes_ = true;
        c = lead;
        return 1;
    }

    char next_stand_in() const { return static_cast<char>(kStandIns[carried_.count() % 2]); }

    const StreamIo& io_;
    bool utf8_;
    std::optional<std::uint64_t> left_;  // bytes still to read, when known
    CarriedCharacters& carried_;
    Writer* writer_ = nullptr;  // flushed before every read of a one-pass input
    size_t read_ahead_ = 0;     // bytes at the start of bytes_ that count as the first read
    std::unique_ptr<char[]> bytes_{new char[kChunk + 4]};  // not zeroed: each read fills what is used
    size_t cut_at_ = 0;  // where the bytes of a UTF-8 sequence cut by the end of a read begin
    size_t cut_ = 0;     // and how many there are, kept for the next read
    bool ended_ = false;
    bool failed_ = false;
    std::string failure_;  // the engine's own words for a failure; empty for the input's
    bool stray_bytes_ = false;
    std::optional<HeldRun> trailing_;  // the input's own trailing white space, in one pass
};

// The engine's output back in the input's encoding, the stand-ins replaced
// by the characters behind them: repeats of one stand-in byte (other bytes
// between them aside) are the same character, a change of stand-in byte
// moves on to the next. A stand-in whose character the input has not yet
// reached waits, with all output after it, until it has.
class DecodingSink final : public TextSink {
public:
    DecodingSink(const StreamIo& io, bool utf8, CarriedCharacters& carried, const EngineBytesSource& source,
                 Writer& writer)
        : utf8_(utf8), carried_(carried), source_(source), writer_(writer), held_(io, writer) {}

    // White space is the same bytes in every encoding, so a held run goes
    // out through put as it is.
    HeldWhiteSpace& held() override { return held_; }

    bool put(const char* bytes, size_t n) override {
        if (!waiting_.empty()) {
            waiting_.append(bytes, n);
            decode_waiting();
        } else {
            decode(bytes, n);
        }
        return !writer_.failed();
    }

    // At the end of the input every stand-in can be decoded.
    bool finish() {
        if (!waiting_.empty()) decode_waiting();
        return !writer_.failed();
    }

private:
    // What waits goes through decode again, which may leave some waiting.
    void decode_waiting() {
        std::string waiting = std::move(waiting_);
        waiting_.clear();
        decode(waiting.data(), waiting.size());
    }

    void decode(const char* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            // A run without a stand-in goes out whole.
            i += utf8_ ? writer_.put_as_utf8(bytes + i, n - i) : put_1252_run(bytes + i, n - i);
            if (i == n) return;
            const auto b = static_cast<unsigned char>(bytes[i]);
            const std::uint64_t group = b == current_stand_in_ ? groups_ : groups_ + 1;
            if (group > carried_.count() && !source_.exhausted()) {
                waiting_.assign(bytes + i, n - i);
                return;
            }
            current_stand_in_ = b;
            groups_ = group;
            // More groups than carried characters cannot come from the text;
            // such a byte keeps its own character rather than being dropped.
            put_character(groups_ <= carried_.count() ? carried_.take(groups_ - 1) : windows_1252_char(b));
        }
    }

    size_t put_1252_run(const char* bytes, size_t n) {
        const size_t run = run_without<kStandIns[0], kStandIns[1]>(bytes, n);
        writer_.put(bytes, run);
        return run;
    }

    void put_character(char32_t c) {
        if (!utf8_) {
            writer_.put(static_cast<char>(c));  // carried bytes are kept as they were
            return;
        }
        char bytes[4];
        writer_.put(bytes, put_utf8(c, bytes));
    }

    bool utf8_;
    CarriedCharacters& carried_;
    const EngineBytesSource& source_;
    Writer& writer_;
    std::string waiting_;
    unsigned char current_stand_in_ = 0;
    std::uint64_t groups_ = 0;  // stand-in groups met so far
    HeldRun held_;
};

// Copies the input's own trailing white space behind the output.
bool copy_trailing_white_space(const StreamIo& io, const Survey& survey, Writer& writer, std::span<char> buffer) {
    if (!io.seek(survey.trailing_start)) return false;
    for (std::uint64_t left = survey.size - survey.trailing_start; left > 0;) {
        size_t got = 0;
        if (!read_some(io, buffer.data(), static_cast<size_t>(std::min<std::uint64_t>(left, buffer.size())), got) ||
            got == 0)
            return false;
        writer.put(buffer.data(), got);
        left -= got;
    }
    return true;
}

// How a translation that read its input whole ended.
StreamResult ending(TranslationOutcome outcome, const EngineBytesSource& source, Writer& writer) {
    if (writer.failed()) return {StreamStatus::WriteFailed, {}};
    if (source.failed()) return {StreamStatus::ReadFailed, source.failure()};
    if (outcome == TranslationOutcome::ScannerLimit) {
        return {StreamStatus::ScannerLimit, "too long a match for the scanner; the rest is copied untranslated"};
    }
    return {StreamStatus::Complete, {}};
}

}  // namespace

StreamResult translate_stream(const StreamIo& io) {
    const ChunkBuffer chunk;
    const std::span<char> buffer = chunk.span();
    Survey surveyed;
    if (!survey(io, surveyed, buffer)) return {StreamStatus::ReadFailed, {}};
    if (auto refused = wide_text_refusal(surveyed.start); !refused.empty()) return {StreamStatus::Refused, std::move(refused)};
    const size_t mark = surveyed.byte_order_mark ? kUtf8ByteOrderMark.size() : 0;
    if (!io.seek(mark)) return {StreamStatus::ReadFailed, {}};

    Writer writer(io);
    writer.put(kUtf8ByteOrderMark.data(), mark);
    CarriedCharacters carried;
    EngineBytesSource source(io, surveyed.utf8, surveyed.size - mark, carried);
    DecodingSink sink(io, surveyed.utf8, carried, source, writer);
    const auto outcome = translate_chunks(source, sink);
    sink.finish();
    auto result = ending(outcome, source, writer);
    if (result.status == StreamStatus::Complete || result.status == StreamStatus::ScannerLimit) {
        if (!copy_trailing_white_space(io, surveyed, writer, buffer)) return {StreamStatus::ReadFailed, {}};
        if (!writer.flush()) return {StreamStatus::WriteFailed, {}};
    }
    return result;
}

StreamResult translate_stream_as(const StreamIo& io, FileEncoding encoding) {
    std::string start;
    if (!read_start(io, start)) return {StreamStatus::ReadFailed, {}};
    if (auto refused = wide_text_refusal(start); !refused.empty()) return {StreamStatus::Refused, std::move(refused)};
    const bool utf8 = encoding == FileEncoding::Utf8;
    const size_t mark = utf8 && start.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;

    Writer writer(io);
    writer.put(kUtf8ByteOrderMark.data(), mark);
    CarriedCharacters carried;
    EngineBytesSource source(io, utf8, std::string_view(start).substr(mark), writer, carried);
    DecodingSink sink(io, utf8, carried, source, writer);
    const auto outcome = translate_chunks(source, sink);
    sink.finish();
    if (!source.write_trailing_white_space() || !writer.flush()) return {StreamStatus::WriteFailed, {}};
    auto result = ending(outcome, source, writer);
    if (result.status == StreamStatus::Complete && source.took_stray_bytes()) {
        return {StreamStatus::NotUtf8, "not valid UTF-8; the bytes that are not were read as Windows-1252"};
    }
    return result;
}

TranslationOutcome translate_file_bytes(std::string& bytes) {
    std::string_view input(bytes);
    size_t at = 0;
    std::string output;
    StreamIo io{
        [&](char* into, size_t n) {
            const size_t got = std::min(n, input.size() - at);
            std::memcpy(into, input.data() + at, got);
            at += got;
            return static_cast<long>(got);
        },
        [&](std::uint64_t offset) {
            at = static_cast<size_t>(offset);
            return true;
        },
        [&](const char* out, size_t n) {
            output.append(out, n);
            return true;
        },
    };
    const auto result = translate_stream(io);
    if (result.status == StreamStatus::Refused) return TranslationOutcome::Complete;  // the text stays as it was
    bytes = std::move(output);
    return result.status == StreamStatus::ScannerLimit ? TranslationOutcome::ScannerLimit : TranslationOutcome::Complete;
}
