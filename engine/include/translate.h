// The translation engine's public face: rewrite standard Dutch into Flerp's
// accent. Everything a caller outside engine/ may use is declared here; the
// engine never includes Qt and keeps all of its state program-wide.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How a translation ended. A scanner limit (a match of 8192 characters or
// more, or 16383 characters scanned for one match) stops the scan; the text
// then holds the output so far followed by the untouched rest of the input.
enum class TranslationOutcome { Complete, ScannerLimit };

// Rewrites an 8-bit (Windows-1252) text into the accent, in place. The text
// ends at its first NUL, as the engine has always read it.
TranslationOutcome translate_text(std::string& text);

// Every translation rebuilds the word tables: built-in lists first, then the
// user's pairs. The loader installed here runs at that point of every call
// and hands each pair to add_user_word; without one there are no user words.
void set_user_word_loader(std::function<void()> loader);

// Adds a user pair to full_words (to_part_words false) or part_words. Both
// strings are lowered in place ('A' to 'Z' only); the caller sees that.
void add_user_word(std::string& key, std::string& replacement, bool to_part_words);

// Empties the three word tables (the editor does so when its view goes).
void clear_word_tables();

// ---- Unicode bridge --------------------------------------------------------
// Translates Unicode text losslessly: characters Windows-1252 can hold go to
// the engine as their bytes; every other character (and NUL) is carried as a
// stand-in byte and put back in place afterwards.
TranslationOutcome translate_unicode(std::u32string& text);
// The same for UTF-8 text (which must be valid UTF-8).
TranslationOutcome translate_utf8(std::string& text);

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
