// The user word file: the section "[Flerps Wogts]" of Rarideve.ini, which
// holds the user's own word pairs, one line "%c%s#%s\n" per pair. Reading
// for the engine and for the Words dialog, the rewrites of the section (the
// profile store does the locking and the safe replace), and the loader that
// feeds every translation. No Qt.
//
// Encoding: the section is written in UTF-8 and read as UTF-8, or as
// Windows-1252 when its bytes are not valid UTF-8 (a file from the old
// program); the rest of the file is no business of ours and is kept byte
// for byte. UserWord texts are always UTF-8, the form the dialogs work in;
// the loader turns them into the Windows-1252 bytes the engine wants.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

struct UserWord {
    // The line's first character as read: 'F' puts the pair into
    // full_words, anything else into part_words. Kept as read, so a pair
    // with an unusual type character is written back with it.
    char32_t type = U'F';
    std::string abn;     // UTF-8; the text looked up
    std::string accent;  // UTF-8; the text emitted in its place

    bool operator==(const UserWord&) const = default;
};

// Rarideve.ini in the configuration folder (profile_path()).
std::filesystem::path user_word_file_path();

// Calls visit once for each word line of the section, in file order. A
// missing or unreadable file, or a missing section, means no pairs.
void read_user_words(const std::filesystem::path& file,
                     const std::function<void(const UserWord&)>& visit);

// The word lines of the section in the bytes of a whole file, in file order.
std::vector<UserWord> user_words_in(std::string_view file_bytes);

// One word line of the section as it stands in the file's bytes.
struct WordLineBytes {
    std::string_view type;  // the line's first character
    std::string_view abn;
    std::string_view accent;
    bool plain;  // ASCII without NUL: the same bytes in UTF-8, Windows-1252 and the engine
};
// The section's word lines, in file order, as views of the file's bytes,
// which are UTF-8 or, when the section is not valid UTF-8, Windows-1252.
struct WordSection {
    bool utf8 = true;
    std::vector<WordLineBytes> lines;
};
WordSection word_section_in(std::string_view file_bytes);

// What keeps a pair from reading back as itself after a rewrite. The
// Translation dialog refuses such pairs; the rewrite refuses them too.
enum class UserWordFault {
    None,
    NotUtf8,        // a text is not valid UTF-8
    LineEndInText,  // a line feed in a text, or a carriage return ending the accent text
    HashInAccent,   // the last '#' of the line splits ABN from accent
    LineTooLong,    // the line, without its line end, is over 511 characters
    UnusableType,   // a line feed, '#', ';', '[' or no Unicode character as the type
};
UserWordFault find_user_word_fault(const UserWord& word);

// Replaces the section by the given pairs, in order, keeping every other
// line of the file byte for byte (each header after the section gets an
// empty line before it). Done under the profile store's lock and through
// its safe replace: on any failure the old file is left as it was and the
// result says why.
Result rewrite_user_words(const std::filesystem::path& file, const std::vector<UserWord>& words);

// The Words dialog's closing: applies the changes made since `as_opened`
// was read (the pairs that are gone, the pairs that are new) to the section
// as it stands now, so that pairs another instance wrote meanwhile survive.
// The result lists `as_closed` in its order, then the pairs only the file
// holds. A pair the dialog added or changed wins over another instance's
// pair with the same type and ABN text; nothing else is dropped. Pairs are
// compared with white space trimmed from both texts, as the dialog trims.
Result apply_user_word_edits(const std::filesystem::path& file, const std::vector<UserWord>& as_opened,
                             const std::vector<UserWord>& as_closed);

// Whether the 8-bit engine can take the pair: both texts in Windows-1252,
// without NUL and without the bytes Windows-1252 leaves undefined (the
// Unicode bridge reserves them). The Translation dialog refuses other pairs;
// a file may still hold them, and a rewrite keeps them.
bool engine_can_take(const UserWord& word);

// Hands every translation the pairs of this file, leaving out the pairs the
// engine cannot take (user_word_loader.h).
void install_user_word_loader(std::filesystem::path file);
