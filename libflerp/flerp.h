/* libflerp: rewrites standard Dutch into Flerp's accent, from C.
 *
 * Link with `pkg-config --cflags --libs flerp`. The manual page is
 * libflerp(3).
 *
 * Text comes in and goes out as bytes of a whole text: UTF-8 when the bytes
 * are valid UTF-8 (a leading byte-order mark is kept), else Windows-1252.
 * The result is in the encoding the text came in, every character of it
 * kept, the text's own trailing white space included. A UTF-16 or UTF-32
 * text (one that begins with its byte-order mark) is refused.
 *
 * State carried over: the engine keeps its state program-wide, and one call
 * leaves some of it to the next, as the editor does from one translation to
 * the next: trace directives met in one text (#%+d, #%+l, #%+s) stay
 * switched on, the syllable state of the stress model and the last
 * character written go on where the last text ended. flerp_reset() starts
 * afresh, as at the program's start.
 *
 * Threads: the library serialises its calls with one lock, so calls from
 * several threads are safe and run one after the other.
 *
 * The library never writes to standard error and never ends the process:
 * what it has to say comes back through the result and flerp_last_message().
 */
#ifndef FLERP_H
#define FLERP_H

#include <stddef.h>

/* The version of this header; flerp_version() gives the library's. */
#define FLERP_VERSION_MAJOR 1
#define FLERP_VERSION_MINOR 1
#define FLERP_VERSION_PATCH 0

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define FLERP_API __attribute__((visibility("default")))
#else
#define FLERP_API
#endif

/* How a call ended. */
typedef enum flerp_result {
    FLERP_OK = 0,
    /* A match too long for the scanner (8192 characters, or 16383 scanned
     * for one match). The result holds the translation up to that match
     * followed by the rest of the text untranslated; nothing is lost.
     * flerp_last_message() gives the scanner's own words. */
    FLERP_SCANNER_LIMIT = 1,
    /* The failures; the result is left NULL. */
    FLERP_BAD_ARGUMENT = 2,
    FLERP_OUT_OF_MEMORY = 3,
    /* errno and flerp_last_message() tell why ("FILE: Is a directory"). */
    FLERP_WORD_FILE_UNREADABLE = 4,
    /* flerp_translate_fd and flerp_translate_stream only; errno tells why.
     * The output stops early. */
    FLERP_READ_FAILED = 5,
    FLERP_WRITE_FAILED = 6,
    /* A UTF-16 or UTF-32 text; nothing was translated or written.
     * flerp_last_message() says which and how to convert it. */
    FLERP_UNSUPPORTED_ENCODING = 7,
    /* flerp_translate_stream with FLERP_ENCODING_UTF8 only: the input was
     * not valid UTF-8. All of it was translated; bytes that were not UTF-8
     * were read as Windows-1252 characters. */
    FLERP_NOT_UTF8 = 8
} flerp_result;

/* Where the user's own word pairs come from. */
typedef enum flerp_words {
    /* The editor's word file, $XDG_CONFIG_HOME/rarideve/Rarideve.ini
     * (~/.config/rarideve/Rarideve.ini when XDG_CONFIG_HOME is not set);
     * without one, or when it cannot be read, there are no user words. */
    FLERP_WORDS_USER = 0,
    /* The word file named by word_file, which must be a readable regular
     * file of at most 16 MiB. */
    FLERP_WORDS_FILE = 1,
    /* The built-in word lists only. */
    FLERP_WORDS_NONE = 2
} flerp_words;

/* The encoding of a text given to flerp_translate_stream. */
typedef enum flerp_encoding {
    FLERP_ENCODING_UTF8 = 0,
    FLERP_ENCODING_WINDOWS_1252 = 1
} flerp_encoding;

/* Translates the length bytes at text (NUL bytes included). word_file is
 * read with FLERP_WORDS_FILE and must be NULL otherwise; it is read again
 * only when it changed (another inode, size or modification time). On
 * FLERP_OK and FLERP_SCANNER_LIMIT, *result points to the translation,
 * followed by a NUL that *result_length (when not NULL) does not count;
 * free it with flerp_free. On a failure *result is NULL. */
FLERP_API flerp_result flerp_translate(const char *text, size_t length, flerp_words words,
                                       const char *word_file, char **result,
                                       size_t *result_length);

/* Translates everything the descriptor input holds to the descriptor
 * output, a piece at a time, so memory stays small whatever the size; the
 * result is byte for byte that of flerp_translate over the whole input.
 * The input is read twice (its encoding depends on every byte): an input
 * that cannot seek (a pipe, a terminal) is first copied to an unlinked
 * temporary file in $TMPDIR (or /tmp). Nothing is written before the input
 * has been read once. Neither descriptor is closed. words and word_file as
 * for flerp_translate; FLERP_SCANNER_LIMIT means the output so far, then the
 * untouched rest of the input, was written. */
FLERP_API flerp_result flerp_translate_fd(int input, int output, flerp_words words,
                                          const char *word_file);

/* flerp_translate_fd for an input whose encoding the caller knows: read
 * once, without a temporary file, and translated as it arrives. What each
 * read brings is translated and written before the input is read again
 * (only white space at the end of the output waits for what follows it), so
 * a pipe fed a line at a time comes out a line at a time. The output is
 * byte for byte that of flerp_translate_fd when the input is in the given
 * encoding. */
FLERP_API flerp_result flerp_translate_stream(int input, int output, flerp_encoding encoding,
                                              flerp_words words, const char *word_file);

/* Frees a result of flerp_translate; NULL is allowed. */
FLERP_API void flerp_free(char *result);

/* A short English sentence for a result, never NULL. */
FLERP_API const char *flerp_result_message(flerp_result result);

/* What the calling thread's last translation call had to say beyond its
 * result, for a person; never NULL, "" after FLERP_OK. After
 * FLERP_SCANNER_LIMIT the scanner's own words ("token too large, exceeds
 * YYLMAX"), after FLERP_WORD_FILE_UNREADABLE the file and the cause
 * ("words.ini: Is a directory"), after FLERP_UNSUPPORTED_ENCODING which
 * encoding and how to convert it; else the result's sentence with its
 * cause. Valid until the thread's next call. */
FLERP_API const char *flerp_last_message(void);

/* Starts afresh: trace directives switched off, the syllable state and the
 * last character forgotten, the word tables and word file dropped, as when
 * the program started. */
FLERP_API void flerp_reset(void);

/* The library's version, "1.1.0.1": FLERP_VERSION_MAJOR,
 * FLERP_VERSION_MINOR and FLERP_VERSION_PATCH, then the packaging
 * revision. */
FLERP_API const char *flerp_version(void);

#ifdef __cplusplus
}
#endif

#endif /* FLERP_H */
