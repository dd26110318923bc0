// Translation of a text file as it lies on disk, streamed: the encoding is
// decided by content (valid UTF-8, its byte-order mark set aside, else
// Windows-1252) in a first pass that only reads; the second pass turns the
// bytes into the engine's a chunk at a time, translates them, and writes the
// output back in the input's encoding as it comes, followed by the input's
// own trailing white space, which the engine trims from its output.
//
// The bytes go to the engine as the Unicode bridge would hand them over:
// characters Windows-1252 holds (but NUL and the five bytes it leaves
// undefined) as their bytes, every other character as alternating stand-in
// bytes, put back in order on the way out.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "byte_runs.h"
#include "pipeline.h"
#include "text_encoding.h"
#include "translate.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kChunk = 64 * 1024;

// One chunk of room for reads, not zeroed: each read fills what is used.
class ChunkBuffer {
public:
    std::span<char> span() const { return {storage_.get(), kChunk}; }

private:
    std::unique_ptr<char[]> storage_{new char[kChunk]};
};

constexpr unsigned char kStandIns[2] = {0x81, 0x8D};

constexpr bool is_stand_in(unsigned char b) { return b == kStandIns[0] || b == kStandIns[1]; }

bool is_trailing_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The bytes of Windows-1252 input the engine cannot take as themselves, and
// carries: NUL (it would end the text) and the five undefined bytes (two are
// the stand-ins). Only NUL is ASCII.
constexpr bool is_carried_1252(char b) { return byte_runs::is_one_of<0x00, 0x81, 0x8D, 0x8F, 0x90, 0x9D>(b); }

// The engine byte of a character, 0 when it has to be carried: NUL, the C1
// controls (in Windows-1252 U+0081, U+008D, ... stand for the undefined
// bytes, which are carried) and every character without a byte.
unsigned char engine_byte(char32_t c) {
    if (c < 0x100) return (c != 0 && c < 0x80) || c >= 0xA0 ? static_cast<unsigned char>(c) : 0;
    return windows_1252_byte(c).value_or(0);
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
// white space begins.
struct Survey {
    bool utf8 = true;
    bool byte_order_mark = false;
    std::uint64_t size = 0;
    std::uint64_t trailing_start = 0;  // just after the last byte that is not white space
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

// Reads from the input, retrying interrupted reads; false on a failure.
bool read_some(const StreamIo& io, char* into, size_t n, size_t& got) {
    for (;;) {
        const long r = io.read(into, n);
        if (r >= 0) {
            got = static_cast<size_t>(r);
            return true;
        }
        if (errno != EINTR) return false;
    }
}

bool survey(const StreamIo& io, Survey& out, std::span<char> buffer) {
    Utf8Check check;
    unsigned char first[3] = {};
    for (;;) {
        size_t got = 0;
        if (!read_some(io, buffer.data(), buffer.size(), got)) return false;
        if (got == 0) break;
        const auto* p = reinterpret_cast<const unsigned char*>(buffer.data());
        for (size_t i = 0; i < got && out.size + i < 3; ++i) first[out.size + i] = p[i];
        check.feed(p, got);
        size_t last = got;
        while (last > 0 && is_trailing_space(p[last - 1])) --last;
        if (last > 0) out.trailing_start = out.size + last;
        out.size += got;
    }
    out.utf8 = check.valid_at_end();
    out.byte_order_mark = out.utf8 && out.size >= 3 && std::memcmp(first, kByteOrderMark.data(), 3) == 0;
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

// The input, converted to engine bytes a chunk at a time, in place: a
// character never takes more engine bytes than it has bytes in the file.
class EngineBytesSource final : public TextSource {
public:
    EngineBytesSource(const StreamIo& io, const Survey& survey, CarriedCharacters& carried)
        : io_(io), utf8_(survey.utf8), left_(survey.size - (survey.byte_order_mark ? 3 : 0)), carried_(carried) {
        bytes_.resize(kChunk + 4);
    }

    bool next_chunk(const char*& begin, const char*& end) override {
        if (left_ == 0 || failed_) return false;
        std::memmove(bytes_.data(), bytes_.data() + cut_at_, cut_);
        size_t got = 0;
        const size_t want = static_cast<size_t>(std::min<std::uint64_t>(left_, kChunk));
        if (!read_some(io_, bytes_.data() + cut_, want, got)) {
            failed_ = true;
            return false;
        }
        if (got == 0) {
            failed_ = true;  // the input is shorter than it was in the first pass
            errno = EIO;
            return false;
        }
        left_ -= got;
        const size_t n = utf8_ ? convert_utf8(cut_ + got) : convert_1252(got);
        begin = bytes_.data();
        end = bytes_.data() + n;
        return true;
    }

    bool failed() const { return failed_; }
    bool exhausted() const { return left_ == 0 || failed_; }

private:
    // Windows-1252 input is the engine's bytes but for the few it carries.
    size_t convert_1252(size_t n) {
        char* const text = bytes_.data();
        for (size_t i = ascii_run<true>(text, n); i < n; i += 1 + ascii_run<true>(text + i + 1, n - i - 1)) {
            if (!is_carried_1252(text[i])) continue;
            const auto b = static_cast<unsigned char>(text[i]);
            text[i] = next_stand_in();
            carried_.push(b);
        }
        return n;
    }

    size_t convert_utf8(size_t n) {
        char* const text = bytes_.data();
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

    // The character at bytes[i] and how many bytes it has; 0 when it is cut
    // by the end of what has been read so far.
    size_t decode_character(std::string_view bytes, size_t i, char32_t& c) const {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (utf8_sequence_length(lead) > bytes.size() - i && left_ > 0) return 0;
        if (const size_t length = decode_utf8_char(bytes, i, c)) return length;
        // The file changed since the first pass; its bytes go on as
        // Windows-1252 characters rather than being lost.
        c = lead;
        return 1;
    }

    char next_stand_in() const { return static_cast<char>(kStandIns[carried_.count() % 2]); }

    const StreamIo& io_;
    bool utf8_;
    std::uint64_t left_;
    CarriedCharacters& carried_;
    std::string bytes_;
    size_t cut_at_ = 0;  // where the bytes of a UTF-8 sequence cut by the end of a read begin
    size_t cut_ = 0;     // and how many there are, kept for the next read
    bool failed_ = false;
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

// The engine's output back in the input's encoding, the stand-ins replaced
// by the characters behind them: repeats of one stand-in byte (other bytes
// between them aside) are the same character, a change of stand-in byte
// moves on to the next. A stand-in whose character the input has not yet
// reached waits, with all output after it, until it has.
class DecodingSink final : public TextSink {
public:
    DecodingSink(bool utf8, CarriedCharacters& carried, const EngineBytesSource& source, Writer& writer)
        : utf8_(utf8), carried_(carried), source_(source), writer_(writer) {}

    bool put(const char* bytes, size_t n) override {
        if (!waiting_.empty()) {
            waiting_.append(bytes, n);
            std::string waiting = std::move(waiting_);
            waiting_.clear();
            decode(waiting.data(), waiting.size());
        } else {
            decode(bytes, n);
        }
        return !writer_.failed();
    }

    // At the end of the input every stand-in can be decoded.
    bool finish() {
        if (!waiting_.empty()) {
            std::string waiting = std::move(waiting_);
            waiting_.clear();
            decode(waiting.data(), waiting.size());
        }
        return !writer_.failed();
    }

private:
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
};

// A read failure is told by its cause alone, the way a failed open is.
StreamResult failure(StreamStatus status) {
    const int error = errno;
    const std::string cause = std::strerror(error);
    return {status, error, status == StreamStatus::WriteFailed ? "write error: " + cause : cause};
}

// Copies the input's own trailing white space behind the output.
bool copy_trailing_white_space(const StreamIo& io, const Survey& survey, Writer& writer, std::span<char> buffer) {
    if (!io.seek(survey.trailing_start)) return false;
    for (std::uint64_t left = survey.size - survey.trailing_start; left > 0;) {
        size_t got = 0;
        if (!read_some(io, buffer.data(), static_cast<size_t>(std::min<std::uint64_t>(left, buffer.size())), got)) return false;
        if (got == 0) {
            errno = EIO;
            return false;
        }
        writer.put(buffer.data(), got);
        left -= got;
    }
    return true;
}

}  // namespace

StreamResult translate_stream(const StreamIo& io) {
    const ChunkBuffer chunk;
    const std::span<char> buffer = chunk.span();
    Survey surveyed;
    errno = 0;
    if (!survey(io, surveyed, buffer)) return failure(StreamStatus::ReadFailed);
    if (!io.seek(surveyed.byte_order_mark ? 3 : 0)) return failure(StreamStatus::ReadFailed);

    Writer writer(io);
    if (surveyed.byte_order_mark) writer.put(kByteOrderMark.data(), kByteOrderMark.size());
    CarriedCharacters carried;
    EngineBytesSource source(io, surveyed, carried);
    DecodingSink sink(surveyed.utf8, carried, source, writer);
    const auto outcome = translate_chunks(source, sink);
    sink.finish();
    if (writer.failed()) return failure(StreamStatus::WriteFailed);
    if (source.failed()) return failure(StreamStatus::ReadFailed);
    if (!copy_trailing_white_space(io, surveyed, writer, buffer)) return failure(StreamStatus::ReadFailed);
    if (!writer.flush()) return failure(StreamStatus::WriteFailed);
    if (outcome == TranslationOutcome::ScannerLimit) {
        return {StreamStatus::ScannerLimit, 0, "too long a match for the scanner; the rest is copied untranslated"};
    }
    return {StreamStatus::Complete, 0, {}};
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
    bytes = std::move(output);
    return result.status == StreamStatus::ScannerLimit ? TranslationOutcome::ScannerLimit : TranslationOutcome::Complete;
}

namespace {

// An unlinked temporary file for input that cannot be read twice.
int open_spool_file() {
    const char* dir = std::getenv("TMPDIR");
    if (dir == nullptr || *dir == '\0') dir = "/tmp";
#ifdef O_TMPFILE
    if (const int fd = ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); fd >= 0) return fd;
#endif
    std::string name = std::string(dir) + "/flerp-spool-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

bool write_all(int fd, const char* bytes, size_t n) {
    while (n > 0) {
        const auto w = ::write(fd, bytes, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Copies the whole input into the spool file and goes back to its start,
// where the translation begins reading; an errno value on failure.
int spool(int input, int spool_fd) {
    const ChunkBuffer chunk;
    const std::span<char> buffer = chunk.span();
    for (;;) {
        const auto r = ::read(input, buffer.data(), buffer.size());
        if (r == 0) return ::lseek(spool_fd, 0, SEEK_SET) < 0 ? errno : 0;
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (!write_all(spool_fd, buffer.data(), static_cast<size_t>(r))) return errno;
    }
}

}  // namespace

StreamResult translate_descriptor(int input, int output) {
    off_t start = ::lseek(input, 0, SEEK_CUR);
    int spooled = -1;
    if (start < 0) {
        spooled = open_spool_file();
        if (spooled < 0) return failure(StreamStatus::ReadFailed);
        if (const int error = spool(input, spooled)) {
            ::close(spooled);
            errno = error;
            return failure(StreamStatus::ReadFailed);
        }
        input = spooled;
        start = 0;
    }
    const StreamIo io{
        [input](char* into, size_t n) { return static_cast<long>(::read(input, into, n)); },
        [input, start](std::uint64_t offset) { return ::lseek(input, start + static_cast<off_t>(offset), SEEK_SET) >= 0; },
        [output](const char* bytes, size_t n) { return write_all(output, bytes, n); },
    };
    auto result = translate_stream(io);
    if (spooled >= 0) ::close(spooled);
    return result;
}
