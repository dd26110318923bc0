/* Checks libflerp as a program outside the project sees it: built against
 * the installed header and library through pkg-config. Argument: a folder
 * for scratch files. */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <sys/stat.h>
#include <unistd.h>

#include <flerp.h>

/* Runs the library's calls one after another and counts the checks that fail; main turns the count
   into the exit status. A failed check does not stop the run. The library keeps its last message
   and its trace setting between calls, so the order of calls matters: a message is read before the
   next translation, and expect_reset switches the trace off again before later checks compare
   exact output. */
static int failures = 0;

static void expect(int condition, const char *what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* Translates text with the given words and compares result and length. */
static void expect_translation(const char *text, flerp_words words, const char *word_file,
                               const char *wanted, const char *what) {
    char *result = NULL;
    size_t length = 0;
    flerp_result outcome = flerp_translate(text, strlen(text), words, word_file, &result, &length);
    expect(outcome == FLERP_OK, what);
    /* The order guards the reads: no bytes are compared unless there is a result of the wanted
       length, and only then is the terminator just past that length looked at. */
    expect(result != NULL && length == strlen(wanted) && memcmp(result, wanted, length) == 0 &&
               result[length] == '\0',
           what);
    if (result != NULL && strcmp(result, wanted) != 0) fprintf(stderr, "  got \"%s\"\n", result);
    flerp_free(result);
}

static void expect_failure(const char *text, size_t length, flerp_words words, const char *word_file,
                           int give_result, flerp_result wanted, const char *what) {
    /* Starts as a pointer that is not NULL, so finding NULL afterwards proves that the call itself
       cleared it. The literal is never written to or freed. */
    char *result = (char *)"untouched";
    flerp_result outcome =
        flerp_translate(text, length, words, word_file, give_result ? &result : NULL, NULL);
    expect(outcome == wanted, what);
    if (give_result) expect(result == NULL, what);
}

/* A word too long for the scanner comes back untranslated, whole, and the
 * scanner's words come back through flerp_last_message, never on the
 * program's standard error. */
static void expect_scanner_limit(const char *folder) {
    char err_name[4096];
    snprintf(err_name, sizeof err_name, "%s/stderr.txt", folder);
    /* Anything still buffered must go out to the real standard error before descriptor 2 is
       pointed at the file. */
    fflush(stderr);
    const int saved_stderr = dup(2);
    const int captured = open(err_name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    /* From here until the restore, whatever is written to descriptor 2 lands in stderr.txt,
       including the lines expect prints for a failed check. */
    if (saved_stderr < 0 || captured < 0 || dup2(captured, 2) < 0) {
        expect(0, "standard error is captured");
        return;
    }
    close(captured);

    /* An enum constant, because C does not accept a const variable as the size of a static array. */
    enum { kLength = 9000 };
    /* Static storage starts as zeros and memset fills only the first 9000 bytes, so the word stays
       terminated. */
    static char word[kLength + 1];
    memset(word, 'a', kLength);
    char *result = NULL;
    size_t length = 0;
    /* Unlike the outcomes expect_failure checks, this one still hands over a result, which has to
       be freed. */
    flerp_result outcome = flerp_translate(word, kLength, FLERP_WORDS_NONE, NULL, &result, &length);
    expect(outcome == FLERP_SCANNER_LIMIT, "a scanner limit is reported");
    expect(result != NULL && length == kLength && memcmp(result, word, kLength) == 0,
           "the text past a scanner limit is kept");
    flerp_free(result);
    expect(strcmp(flerp_last_message(), "token too large, exceeds YYLMAX") == 0,
           "the scanner's message comes back through the interface");
    /* Flushed before the restore, so that buffered output counts towards the size of the file
       checked below. */
    fflush(stderr);
    dup2(saved_stderr, 2);
    close(saved_stderr);
    struct stat written;
    expect(stat(err_name, &written) == 0 && written.st_size == 0, "the library writes nothing to standard error");

    char *plain = NULL;
    /* A call that succeeds leaves an empty message, so the scanner's complaint from the call
       before must be gone. */
    expect(flerp_translate("water", 5, FLERP_WORDS_NONE, NULL, &plain, NULL) == FLERP_OK &&
               strcmp(flerp_last_message(), "") == 0,
           "the next call's message is its own");
    flerp_free(plain);
}

/* Trace directives carry over to the next call until flerp_reset. */
static void expect_reset(void) {
    char *result = NULL;
    /* The five bytes are #, %, +, l and the newline. */
    expect(flerp_translate("#%+l\n", 5, FLERP_WORDS_NONE, NULL, &result, NULL) == FLERP_OK, "a trace directive");
    flerp_free(result);
    result = NULL;
    /* Only a part is searched for, as the trace adds text of its own to the output; with the trace
       off the same input gives just "zau". */
    expect(flerp_translate("zo\n", 3, FLERP_WORDS_NONE, NULL, &result, NULL) == FLERP_OK && result != NULL &&
               strstr(result, " 0zau") != NULL,
           "the trace stays on for the next call");
    flerp_free(result);
    /* Without this the trace would run on into the checks main makes next. */
    flerp_reset();
    expect_translation("zo\n", FLERP_WORDS_NONE, NULL, "zau\n", "after flerp_reset the trace is off");
}

/* UTF-16 and UTF-32 texts are refused, saying how to convert them. */
static void expect_wide_text_refused(void) {
    /* A little-endian byte order mark, then w and a, each followed by a zero byte: six bytes. The
       array holds a seventh, the literal's terminator, hence sizeof minus 1; strlen would stop at
       the first zero and give 3. */
    static const char utf16[] = "\xFF\xFEw\0a\0";
    char *result = (char *)"untouched";
    expect(flerp_translate(utf16, sizeof utf16 - 1, FLERP_WORDS_NONE, NULL, &result, NULL) ==
                   FLERP_UNSUPPORTED_ENCODING &&
               result == NULL,
           "a UTF-16 text is refused");
    expect(strcmp(flerp_last_message(), "UTF-16 text; convert it to UTF-8 first (iconv -f UTF-16 -t UTF-8)") == 0,
           "the refusal says how to convert");
}

/* A word file that is a folder is refused with its name. */
static void expect_folder_word_file_refused(const char *folder) {
    char *result = NULL;
    /* Cleared first, so that EISDIR can only come from this call. */
    errno = 0;
    expect(flerp_translate("water", 5, FLERP_WORDS_FILE, folder, &result, NULL) == FLERP_WORD_FILE_UNREADABLE &&
               errno == EISDIR,
           "a folder as word file");
    char wanted[4200];
    /* The program never calls setlocale, so system messages come in the C locale's English
       whatever the user's language. */
    snprintf(wanted, sizeof wanted, "%s: Is a directory", folder);
    expect(strcmp(flerp_last_message(), wanted) == 0, "the refusal names the word file");
}

/* The header's version macros are the library's version. */
static void expect_version_macros(void) {
    char wanted[64];
    snprintf(wanted, sizeof wanted, "%d.%d.%d", FLERP_VERSION_MAJOR, FLERP_VERSION_MINOR, FLERP_VERSION_PATCH);
    const size_t n = strlen(wanted);
    expect(strncmp(flerp_version(), wanted, n) == 0 && (flerp_version()[n] == '\0' || flerp_version()[n] == '.'),
           "FLERP_VERSION_MAJOR, _MINOR and _PATCH are flerp_version()'s");
}

/* A pipe holding input translated into the file out_name, by
 * flerp_translate_stream in UTF-8 or by flerp_translate_fd. */
static void expect_pipe_translation(const char *out_name, const char *input, int stream, const char *wanted,
                                    const char *what) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        expect(0, what);
        return;
    }
    const ssize_t length = (ssize_t)strlen(input);
    /* The whole input is written before anything reads from the pipe, so it must fit the pipe's
       buffer; a longer text would block here for good. */
    expect(write(pipe_ends[1], input, (size_t)length) == length, what);
    /* The reader sees the end of the input only once no write end is open, so this has to come
       before the translation. */
    close(pipe_ends[1]);
    /* There is no O_CREAT: the caller must have made the file already. O_TRUNC drops what the
       translation before left in it. */
    int output = open(out_name, O_WRONLY | O_TRUNC);
    const flerp_result outcome =
        stream ? flerp_translate_stream(pipe_ends[0], output, FLERP_ENCODING_UTF8, FLERP_WORDS_NONE, NULL)
               : flerp_translate_fd(pipe_ends[0], output, FLERP_WORDS_NONE, NULL);
    expect(outcome == FLERP_OK, what);
    close(output);
    close(pipe_ends[0]);
    /* One byte is held back for the terminator, so at most 63 bytes of output can be compared. */
    char got[64] = "";
    FILE *f = fopen(out_name, "r");
    const size_t n = f != NULL ? fread(got, 1, sizeof got - 1, f) : 0;
    got[n] = '\0';
    if (f != NULL) fclose(f);
    expect(strcmp(got, wanted) == 0, what);
}

/* flerp_translate_fd from one file into another, and a refused output. */
static void expect_descriptor_translation(const char *folder) {
    char in_name[4096], out_name[4096];
    snprintf(in_name, sizeof in_name, "%s/in.txt", folder);
    snprintf(out_name, sizeof out_name, "%s/out.txt", folder);
    FILE *f = fopen(in_name, "w");
    /* fclose is checked as well, because buffered bytes may fail to be written only at that point. */
    if (f == NULL || fputs("water \xF0\x9F\x8C\x8A\n", f) < 0 || fclose(f) != 0) {
        expect(0, "the descriptor test's input is written");
        return;
    }
    int input = open(in_name, O_RDONLY);
    /* This also creates out.txt, which the two pipe checks below open without creating it. */
    int output = open(out_name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    expect(flerp_translate_fd(input, output, FLERP_WORDS_NONE, NULL) == FLERP_OK, "a file to a file");
    close(output);
    char got[64] = "";
    f = fopen(out_name, "r");
    size_t n = f != NULL ? fread(got, 1, sizeof got - 1, f) : 0;
    if (f != NULL) fclose(f);
    expect(n == strlen("wat\xC3\xA2h \xF0\x9F\x8C\x8A\n") && strcmp(got, "wat\xC3\xA2h \xF0\x9F\x8C\x8A\n") == 0,
           "a file to a file: the translation");

    /* A pipe cannot go back, so the library copies it aside first; in a
     * known encoding it is read once, as it comes. */
    expect_pipe_translation(out_name, "water\n", 0, "wat\xC3\xA2h\n", "a pipe to a file");
    expect_pipe_translation(out_name, "ik ga\n", 1, "ik gaat\n", "a pipe streamed to a file");

    /* Writing to a descriptor opened only for reading fails with EBADF, which gives a refused
       output without needing a full disk. */
    int read_only = open(out_name, O_RDONLY);
    /* The first translation has already read this descriptor, so it is put back to the start to
       give the second one text to write. */
    lseek(input, 0, SEEK_SET);
    errno = 0;
    expect(flerp_translate_fd(input, read_only, FLERP_WORDS_NONE, NULL) == FLERP_WRITE_FAILED,
           "an output that refuses to be written");
    expect(errno == EBADF, "errno says why the output refused");
    /* A negative descriptor counts as a bad argument and not as a failed read. */
    expect(flerp_translate_fd(-1, read_only, FLERP_WORDS_NONE, NULL) == FLERP_BAD_ARGUMENT,
           "no input descriptor");
    close(read_only);
    close(input);
}

int main(int argc, char **argv) {
    /* Status 2 means the checks could not be run, for want of an argument or a word file; 1 means
       that a check failed. */
    if (argc != 2) {
        fprintf(stderr, "usage: %s SCRATCH_FOLDER\n", argv[0]);
        return 2;
    }
    char word_file[4096], missing_file[4096];
    snprintf(word_file, sizeof word_file, "%s/words.ini", argv[1]);
    snprintf(missing_file, sizeof missing_file, "%s/no-such-words.ini", argv[1]);
    FILE *f = fopen(word_file, "w");
    if (f == NULL || fputs("[Flerps Wogts]\nFwater#plons\n", f) < 0 || fclose(f) != 0) {
        perror(word_file);
        return 2;
    }

    expect_translation("water\n", FLERP_WORDS_NONE, NULL, "wat\xC3\xA2h\n", "UTF-8 water");
    /* A lone A9 byte is not valid UTF-8, so the text is taken as Windows-1252 and the â comes out
       as the single byte E2. The plain ASCII line above gets the two bytes C3 A2. */
    expect_translation("water \xA9\n", FLERP_WORDS_NONE, NULL, "wat\xE2h \xA9\n", "Windows-1252 water");
    expect_translation("water \xF0\x9F\x8C\x8A", FLERP_WORDS_NONE, NULL, "wat\xC3\xA2h \xF0\x9F\x8C\x8A",
                       "an emoji survives");
    expect_translation("water", FLERP_WORDS_FILE, word_file, "plons", "a word file's pair");
    expect_translation("water", FLERP_WORDS_FILE, word_file, "plons", "an unchanged word file's pair");
    /* A changed word file is read again, though the pairs are kept between calls. */
    f = fopen(word_file, "w");
    /* The new word is two letters longer, so the file differs in size even if both writes get the
       same timestamp. */
    if (f == NULL || fputs("[Flerps Wogts]\nFwater#spetter\n", f) < 0 || fclose(f) != 0) {
        perror(word_file);
        return 2;
    }
    expect_translation("water", FLERP_WORDS_FILE, word_file, "spetter", "a changed word file's pair");

    expect_scanner_limit(argv[1]);
    expect_reset();
    expect_wide_text_refused();
    expect_folder_word_file_refused(argv[1]);
    expect_descriptor_translation(argv[1]);

    expect_failure(NULL, 5, FLERP_WORDS_NONE, NULL, 1, FLERP_BAD_ARGUMENT, "NULL text");
    expect_failure("water", 5, FLERP_WORDS_NONE, NULL, 0, FLERP_BAD_ARGUMENT, "NULL result");
    expect_failure("water", 5, FLERP_WORDS_FILE, NULL, 1, FLERP_BAD_ARGUMENT, "no word file named");
    errno = 0;
    expect_failure("water", 5, FLERP_WORDS_FILE, missing_file, 1, FLERP_WORD_FILE_UNREADABLE,
                   "a missing word file");
    /* This can still read errno after expect_failure has returned, because expect makes no library
       call when its check holds. */
    expect(errno == ENOENT, "errno names a missing word file");

    const flerp_result results[] = {FLERP_OK, FLERP_SCANNER_LIMIT, FLERP_BAD_ARGUMENT,
                                    FLERP_OUT_OF_MEMORY, FLERP_WORD_FILE_UNREADABLE,
                                    FLERP_READ_FAILED, FLERP_WRITE_FAILED, FLERP_UNSUPPORTED_ENCODING,
                                    FLERP_NOT_UTF8};
    for (size_t i = 0; i < sizeof results / sizeof results[0]; ++i) {
        /* With j below i each pair is compared once and no result with itself: 36 pairs for these
           nine. A new result code has to be added to the array by hand. */
        for (size_t j = 0; j < i; ++j) {
            expect(strcmp(flerp_result_message(results[i]), flerp_result_message(results[j])) != 0,
                   "each result has its own message");
        }
    }
    /* Compares the whole version string, where expect_version_macros looks only at its first three
       numbers. */
    expect(strcmp(flerp_version(), FLERP_TEST_VERSION) == 0, "the library's version");
    expect_version_macros();

    if (failures == 0) puts("all libflerp checks passed");
    return failures == 0 ? 0 : 1;
}
