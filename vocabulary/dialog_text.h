// The texts of the Words and Translation dialogs at their edges. The dialogs
// work in Unicode (QString), the word file holds UTF-8 (QString's own
// std::string conversions) and the engine wants Windows-1252 bytes: the
// conversion to and from those bytes, and what it cannot carry, live here.
#pragma once

#include <QString>
#include <optional>
#include <string>

// Removes white space from both ends the way the 8-bit program always did:
// space, tab, line feed, vertical tab, form feed and carriage return only,
// so a no-break space at either end stays part of the text.
QString trim_white_space(const QString& text);

// The first character the engine cannot take as a byte of its own: one that
// Windows-1252 has no byte for, NUL (it ends the engine's text) and the C1
// controls (their bytes are the stand-ins of the Unicode bridge).
std::optional<char32_t> first_unusable_character(const QString& text);

// The Windows-1252 bytes of the text; none when it holds an unusable character.
std::optional<std::string> engine_bytes(const QString& text);
QString from_engine_bytes(const std::string& bytes);
