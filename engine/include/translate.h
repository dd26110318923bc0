// The translation engine's public face: rewrite standard Dutch into Flerp's
// accent. Everything a caller outside engine/ may use is declared here; the
// engine never includes Qt and keeps all of its state program-wide.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a translation ended. A scanner limit (a match of 8192 characters or
// more, or 16383 characters scanned for one match) stops the scan; the text
// then holds the output so far followed by the untouched rest of the input.
enum class TranslationOutcome { Complete, ScannerLimit };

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

// ---- Unicode bridge --------------------------------------------------------
// Translates Unicode text losslessly: characters Windows-1252 can hold go to
// the engine as their bytes; every other character (and NUL) is carried as a
// stand-in byte and put back in place afterwards.
TranslationOutcome translate_unicode(std::u32string& text);
// The same for UTF-8 text (which must be valid UTF-8).
TranslationOutcome translate_utf8(std::string& text);

// Translates the bytes of a whole text file, in place, as the filter does:
// read as UTF-8 when they are valid UTF-8 (a byte-order mark set aside and
// kept), else as Windows-1252; translated through the bridge; written back in
// the same encoding, followed by the input's own trailing white space (the
// engine trims its output's).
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
