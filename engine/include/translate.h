// The translation engine's public face: rewrite standard Dutch into Flerp's
// accent. Everything a caller outside engine/ may use is declared here; the
// engine never includes Qt and keeps all of its state program-wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a translation ended. A scanner limit (a match of 8192 characters or
// more, or 16383 characters scanned for one match) stops the scan; the text
// then holds the output so far followed by the untouched rest of the input.
// OutputRefused: the place a streaming translation's output went to refused
// it; the translation took no more input from there on.
enum class TranslationOutcome { Complete, ScannerLimit, OutputRefused };

// Rewrites an 8-bit (Windows-1252) text into the accent, in place. The text
// ends at its first NUL, as the engine has always read it.
TranslationOutcome translate_text(std::string& text);

// What the scanner said when it stopped the last translation ("token too
// large, exceeds YYLMAX"); empty when that translation was not stopped.
// The engine never writes it anywhere itself.
const char* last_scanner_message();

// The user's word pairs, in engine bytes (Windows-1252), in file order: a
// later pair wins over an earlier one and over the built-in lists.
struct UserPair {
    std::string key;
    std::string replacement;
    bool part_word = false;  // part_words when true, else full_words
};
using UserPairList = std::shared_ptr<const std::vector<UserPair>>;

// The source is asked for the user's pairs at the start of every
// translation. The word tables (built-in lists, then these pairs) are rebuilt
// only when it hands back another list, by pointer, than the one they were
// built with, or after clear_word_tables; so a caller whose pairs have not
// changed hands back the same list. Without a source (or with a null list)
// there are no user words.
void set_user_word_source(std::function<UserPairList()> source);

// Lowers 'A' to 'Z' in place and nothing else, as the word tables store
// their keys and replacements.
void lower_engine_text(std::string& text);

// Empties the three word tables (the editor does so when its view goes).
void clear_word_tables();

// The three trace flags as the directives of the texts translated so far
// have left them: all off until a directive switches one on.
struct TraceFlags {
    bool rules = false;      // #%+d
    bool lines = false;      // #%+l
    bool syllables = false;  // #%+s
    bool operator==(const TraceFlags&) const = default;
};
TraceFlags trace_flags();

// Puts every piece of the engine's state back as the program starts: trace
// switches off, the syllable state and the last character forgotten, no
// user word source, empty tables, empty buffers.
void reset_translation_state();

// ---- Unicode bridge --------------------------------------------------------
// Translates Unicode text losslessly: characters Windows-1252 can hold go to
// the engine as their bytes; every other character (and NUL) is carried as a
// stand-in byte and put back in place afterwards.
TranslationOutcome translate_unicode(std::u32string& text);
// The same for UTF-8 text (which must be valid UTF-8).
TranslationOutcome translate_utf8(std::string& text);

// ---- Text files, a piece at a time -----------------------------------------
// A text file is translated as the filter does it: in UTF-8 or Windows-1252,
// decided by its content (UTF-8 when its bytes are valid UTF-8) or fixed by
// the caller; a UTF-8 byte-order mark set aside and written back; translated
// through the Unicode bridge; written in the same encoding, followed by the
// input's own trailing white space (the engine trims its output's). The
// output is byte for byte that of translating the whole file in one call,
// trace output and carried-over state included. The engine does no I/O of
// its own: the caller hands the bytes over and takes them back.

enum class FileEncoding { Utf8, Windows1252 };

// The input and output of a streamed translation.
struct StreamIo {
    // Reads up to n bytes: how many, 0 at the end, -1 on a failure (the
    // caller keeps its cause).
    std::function<long(char* into, size_t n)> read;
    // Moves the input to `offset` bytes after the point where the translation
    // began reading; false on a failure. Only an encoding decided by content
    // needs it: the input is then read twice.
    std::function<bool(std::uint64_t offset)> seek;
    // Writes all n bytes; false on a failure.
    std::function<bool(const char* bytes, size_t n)> write;
};

enum class StreamStatus {
    Complete,
    ScannerLimit,  // the output so far, then the untouched rest, was written
    NotUtf8,       // a fixed UTF-8 input was not: its stray bytes were read as Windows-1252
    Refused,       // a UTF-16 or UTF-32 text; nothing was written
    ReadFailed,    // the output stops early
    WriteFailed,
};

struct StreamResult {
    StreamStatus status = StreamStatus::Complete;
    std::string message;  // the engine's own words for what it found; empty but for
                          // ScannerLimit, NotUtf8, Refused and an input that got shorter
};

// Translates the input to the output in pieces of 64 KiB, so memory stays
// small whatever the size, with the encoding decided by content: the input
// is read once to decide it, and nothing is written before that.
[[nodiscard]] StreamResult translate_stream(const StreamIo& io);

// The same in the given encoding, in one pass: every piece the input hands
// over is translated and its output written (as far as the scanner has
// decided it) before the input is read again, so a pipe is translated as it
// arrives. Only the white space at the end of the output waits for what
// follows it.
[[nodiscard]] StreamResult translate_stream_as(const StreamIo& io, FileEncoding encoding);

// The same over bytes in memory, in place; a UTF-16 or UTF-32 text is left
// as it is (wide_text_refusal tells the caller so).
[[nodiscard]] TranslationOutcome translate_file_bytes(std::string& bytes);

// ---- Text encodings shared by the filter, the word file and the bridge -----
bool is_valid_utf8(std::string_view bytes);
// Decodes valid UTF-8; a leading byte-order mark is kept as U+FEFF.
std::u32string decode_utf8(std::string_view bytes);
std::string encode_utf8(std::u32string_view text);
// Every byte maps to one character; the five bytes Windows-1252 leaves
// undefined map to the C1 controls of the same value, so they round-trip.
std::u32string decode_windows_1252(std::string_view bytes);
// Fails when a character has no Windows-1252 byte.
std::optional<std::string> encode_windows_1252(std::u32string_view text);
// Whether the engine takes these Windows-1252 bytes as themselves: none is NUL
// (it would end the text) or one of the five bytes Windows-1252 leaves
// undefined (the Unicode bridge's stand-ins are among them).
bool engine_takes_bytes(std::string_view windows_1252);
// Why a text that begins with these bytes is refused rather than read as
// Windows-1252, or empty when it is not: a UTF-16 or UTF-32 byte-order mark
// (either byte order) gives "UTF-16 text; convert it to UTF-8 first (iconv
// -f UTF-16 -t UTF-8)", or the same for UTF-32. Four bytes decide; a text
// whose first bytes begin no such mark needs fewer.
std::string wide_text_refusal(std::string_view start);
