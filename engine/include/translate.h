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

// ---- Unicode bridge --------------------------------------------------------
// Translates Unicode text losslessly: characters Windows-1252 can hold go to
// the engine as their bytes; every other character (and NUL) is carried as a
// stand-in byte and put back in place afterwards.
TranslationOutcome translate_unicode(std::u32string& text);
// The same for UTF-8 text (which must be valid UTF-8).
TranslationOutcome translate_utf8(std::string& text);

// ---- Text files, streamed --------------------------------------------------
// A text file is translated as the filter does it: read as UTF-8 when its
// bytes are valid UTF-8 (a byte-order mark set aside and written back), else
// as Windows-1252; translated through the Unicode bridge; written in the same
// encoding, followed by the input's own trailing white space (the engine
// trims its output's). The output is byte for byte that of translating the
// whole file in one call, trace output and carried-over state included.

// The input and output of a streamed translation. The input is read twice
// (the encoding depends on every byte), so it must be able to go back.
struct StreamIo {
    // Reads up to n bytes: how many, 0 at the end, -1 on a failure (errno set).
    std::function<long(char* into, size_t n)> read;
    // Moves the input to `offset` bytes after the point where the translation
    // began reading; false on a failure (errno set).
    std::function<bool(std::uint64_t offset)> seek;
    // Writes all n bytes; false on a failure (errno set).
    std::function<bool(const char* bytes, size_t n)> write;
};

enum class StreamStatus {
    Complete,
    ScannerLimit,  // the output so far, then the untouched rest, was written
    ReadFailed,    // the output stops early
    WriteFailed,
};

struct StreamResult {
    StreamStatus status = StreamStatus::Complete;
    int error = 0;        // errno of a read or write failure
    std::string message;  // what went wrong, for a person; empty when complete
};

// Translates the input to the output in pieces of 64 KiB, so memory stays
// small whatever the size; nothing is written before the whole input has
// been read once.
[[nodiscard]] StreamResult translate_stream(const StreamIo& io);

// translate_stream between two file descriptors. An input that cannot go
// back (a pipe, a terminal) is first copied to an unlinked temporary file in
// $TMPDIR (or /tmp). The output is written unbuffered by anything but the
// engine's own pieces.
[[nodiscard]] StreamResult translate_descriptor(int input, int output);

// The same over bytes in memory, in place.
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
