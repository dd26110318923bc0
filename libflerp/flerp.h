/* libflerp: rewrites standard Dutch into Flerp's accent, from C.
 *
 * Link with `pkg-config --cflags --libs flerp`.
 *
 * Text comes in and goes out as bytes of a whole text: UTF-8 when the bytes
 * are valid UTF-8 (a leading byte-order mark is kept), else Windows-1252.
 * The result is in the encoding the text came in, every character of it
 * kept, the text's own trailing white space included.
 *
 * Threads: the engine keeps its state program-wide (trace directives met in
 * one text stay switched on for the next, as in the editor), so the library
 * serialises its calls with one lock: calls from several threads are safe
 * and run one after the other.
 *
 * Two habits of the engine reach the calling program: a scanner limit also
 * writes one line to standard error, and running out of memory for a word
 * table entry writes "Word: ..." there and ends the process.
 */
#ifndef FLERP_H
#define FLERP_H

#include <stddef.h>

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
     * followed by the rest of the text untranslated; nothing is lost. */
    FLERP_SCANNER_LIMIT = 1,
    /* The failures; the result is left NULL. */
    FLERP_BAD_ARGUMENT = 2,
    FLERP_OUT_OF_MEMORY = 3,
    FLERP_WORD_FILE_UNREADABLE = 4, /* errno tells why */
    /* flerp_translate_fd only; errno tells why. The output stops early. */
    FLERP_READ_FAILED = 5,
    FLERP_WRITE_FAILED = 6
} flerp_result;

/* Where the user's own word pairs come from. */
typedef enum flerp_words {
    /* The editor's word file, $XDG_CONFIG_HOME/rarideve/Rarideve.ini
     * (~/.config/rarideve/Rarideve.ini when XDG_CONFIG_HOME is not set);
     * without one there are no user words. */
    FLERP_WORDS_USER = 0,
    /* The word file named by word_file, which must be readable. */
    FLERP_WORDS_FILE = 1,
    /* The built-in word lists only. */
    FLERP_WORDS_NONE = 2
} flerp_words;

/* Translates the length bytes at text (NUL bytes included). word_file is
 * read with FLERP_WORDS_FILE and must be NULL otherwise. On FLERP_OK and
 * FLERP_SCANNER_LIMIT, *result points to the translation, followed by a NUL
 * that *result_length (when not NULL) does not count; free it with
 * flerp_free. On a failure *result is NULL. */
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

/* Frees a result of flerp_translate; NULL is allowed. */
FLERP_API void flerp_free(char *result);

/* A short English sentence for a result, never NULL. */
FLERP_API const char *flerp_result_message(flerp_result result);

/* The library's version, "1.1.0.1". */
FLERP_API const char *flerp_version(void);

#ifdef __cplusplus
}
#endif

#endif /* FLERP_H */
