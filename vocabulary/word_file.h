// The user word file: the section "[Flerps Wogts]" of Rarideve.ini, which
// holds the user's own word pairs, one line "%c%s#%s\n" per pair. Reading
// for the engine and for the Words dialog, the rewrite the dialog does when
// it closes, and the loader that feeds every translation. No Qt.
//
// Encoding: the file is written in UTF-8 and read as UTF-8, or as
// Windows-1252 when it is not valid UTF-8 (a file from the old program).
// UserWord texts are always UTF-8, the form the dialogs work in; the loader
// turns them into the Windows-1252 bytes the engine wants.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct UserWord {
    // The line's first character as read: 'F' puts the pair into
    // full_words, anything else into part_words. Kept as read, so a pair
    // with an unusual type character is written back with it.
    char32_t type = U'F';
    std::string abn;     // UTF-8; the text looked up
    std::string accent;  // UTF-8; the text emitted in its place

    bool operator==(const UserWord&) const = default;
};

// $XDG_CONFIG_HOME/rarideve/Rarideve.ini, or ~/.config/rarideve/Rarideve.ini
// when XDG_CONFIG_HOME is unset, empty or not absolute.
std::filesystem::path user_word_file_path();

// Calls visit once for each word line of the section, in file order. A
// missing or unreadable file, or a missing section, means no pairs.
void read_user_words(const std::filesystem::path& file,
                     const std::function<void(const UserWord&)>& visit);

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

struct RewriteResult {
    bool ok = true;
    std::string message;  // why it failed, naming the file; empty on success
    explicit operator bool() const { return ok; }
};

// Replaces the section by the given pairs, in order, keeping every other
// line of the file. The new file is written in full to Rarideve.bak beside
// it, flushed to disk and renamed over the old one in one step; the folder
// is created (mode 0700) when missing. On any failure the old file is left
// as it was, Rarideve.bak is removed and the result says why.
RewriteResult rewrite_user_words(const std::filesystem::path& file,
                                 const std::vector<UserWord>& words);

// Whether the 8-bit engine can take the pair: both texts in Windows-1252,
// without NUL and without the bytes Windows-1252 leaves undefined (the
// Unicode bridge reserves them). The Translation dialog refuses other pairs;
// a file may still hold them, and a rewrite keeps them.
bool engine_can_take(const UserWord& word);

// Makes every translation read the pairs of this file afresh and add them
// to the word tables, leaving out the pairs the engine cannot take.
void install_user_word_loader(std::filesystem::path file);
