/* Checks libflerp as a program outside the project sees it: built against
 * the installed header and library through pkg-config. Argument: a folder
 * for scratch files. */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <unistd.h>

#include <flerp.h>

/* Every check goes through expect, which reports a failure on stderr and counts it here, so one
   failure doesn't stop the rest. main first writes a word file into the scratch folder, because a
   later translation reads it, then runs the in-memory translations, the scanner limit, the
   descriptor calls, the refused calls and the result messages. The exit status is 0 when all
   checks pass, 1 when one failed, and 2 for a wrong argument count or an unwritable word file. */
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
    /* The length is compared before memcmp, so a short result is not read past its end. It leaves
       out the terminator: "water\n" becomes 7 bytes, since the new letter takes two in UTF-8, and
       result[7] must be '\0'. */
    expect(result != NULL && length == strlen(wanted) && memcmp(result, wanted, length) == 0 &&
               result[length] == '\0',
           what);
    if (result != NULL && strcmp(result, wanted) != 0) fprintf(stderr, "  got \"%s\"\n", result);
    flerp_free(result);
}

static void expect_failure(const char *text, size_t length, flerp_words words, const char *word_file,
                           int give_result, flerp_result wanted, const char *what) {
    /* Starts non-NULL so that the check below proves the library cleared the pointer; starting
       from NULL, it would pass even if the call left it alone. */
    char *result = (char *)"untouched";
    flerp_result outcome =
        flerp_translate(text, length, words, word_file, give_result ? &result : NULL, NULL);
    expect(outcome == wanted, what);
    if (give_result) expect(result == NULL, what);
}

/* A word too long for the scanner comes back untranslated, whole. */
static void expect_scanner_limit(void) {
    /* An enum constant, because C accepts only a constant expression as the size of a static
       array. */
    enum { kLength = 9000 };
    static char word[kLength + 1];
    memset(word, 'a', kLength);
    char *result = NULL;
    size_t length = 0;
    flerp_result outcome = flerp_translate(word, kLength, FLERP_WORDS_NONE, NULL, &result, &length);
    expect(outcome == FLERP_SCANNER_LIMIT, "a scanner limit is reported");
    /* Although the outcome is not FLERP_OK, a result is handed over, and it has to be freed like
       any other. */
    expect(result != NULL && length == kLength && memcmp(result, word, kLength) == 0,
           "the text past a scanner limit is kept");
    flerp_free(result);
}

/* flerp_translate_fd from one file into another, and a refused output. */
static void expect_descriptor_translation(const char *folder) {
    char in_name[4096], out_name[4096];
    snprintf(in_name, sizeof in_name, "%s/in.txt", folder);
    snprintf(out_name, sizeof out_name, "%s/out.txt", folder);
    FILE *f = fopen(in_name, "w");
    /* fclose is checked too, because buffered text may only reach the disk there; it must be there
       before the descriptor below reads it. */
    if (f == NULL || fputs("water \xF0\x9F\x8C\x8A\n", f) < 0 || fclose(f) != 0) {
        expect(0, "the descriptor test's input is written");
        return;
    }
    int input = open(in_name, O_RDONLY);
    int output = open(out_name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    expect(flerp_translate_fd(input, output, FLERP_WORDS_NONE, NULL) == FLERP_OK, "a file to a file");
    close(output);
    char got[64] = "";
    f = fopen(out_name, "r");
    size_t n = f != NULL ? fread(got, 1, sizeof got - 1, f) : 0;
    if (f != NULL) fclose(f);
    expect(n == strlen("wat\xC3\xA2h \xF0\x9F\x8C\x8A\n") && strcmp(got, "wat\xC3\xA2h \xF0\x9F\x8C\x8A\n") == 0,
           "a file to a file: the translation");

    /* A pipe cannot go back, so the library copies it aside first. */
    int pipe_ends[2];
    if (pipe(pipe_ends) == 0) {
        expect(write(pipe_ends[1], "water\n", 6) == 6, "the pipe takes the input");
        /* With the write end left open, a reader of the pipe would never see the end of the input. */
        close(pipe_ends[1]);
        /* O_TRUNC drops the 12 bytes of the first translation; otherwise its tail would follow the
           7 new ones. */
        output = open(out_name, O_WRONLY | O_TRUNC);
        expect(flerp_translate_fd(pipe_ends[0], output, FLERP_WORDS_NONE, NULL) == FLERP_OK, "a pipe to a file");
        close(output);
        close(pipe_ends[0]);
        f = fopen(out_name, "r");
        n = f != NULL ? fread(got, 1, sizeof got - 1, f) : 0;
        /* got still holds the earlier, longer text, so the new end has to be marked: after 7 bytes
           read, got[7] would otherwise be the emoji's first byte. */
        got[n] = '\0';
        if (f != NULL) fclose(f);
        expect(strcmp(got, "wat\xC3\xA2h\n") == 0, "a pipe to a file: the translation");
    }

    int read_only = open(out_name, O_RDONLY);
    /* The first translation already read this descriptor; back at the start there is text to
       write, and so something for the output to refuse. */
    lseek(input, 0, SEEK_SET);
    /* Cleared so that a value left by an earlier call cannot satisfy the errno check. */
    errno = 0;
    expect(flerp_translate_fd(input, read_only, FLERP_WORDS_NONE, NULL) == FLERP_WRITE_FAILED,
           "an output that refuses to be written");
    expect(errno == EBADF, "errno says why the output refused");
    expect(flerp_translate_fd(-1, read_only, FLERP_WORDS_NONE, NULL) == FLERP_BAD_ARGUMENT,
           "no input descriptor");
    close(read_only);
    close(input);
}

int main(int argc, char **argv) {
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
    /* A lone \xA9 is not valid UTF-8, so the text counts as Windows-1252 and the new letter comes
       back as the single byte \xE2. */
    expect_translation("water \xA9\n", FLERP_WORDS_NONE, NULL, "wat\xE2h \xA9\n", "Windows-1252 water");
    expect_translation("water \xF0\x9F\x8C\x8A", FLERP_WORDS_NONE, NULL, "wat\xC3\xA2h \xF0\x9F\x8C\x8A",
                       "an emoji survives");
    expect_translation("water", FLERP_WORDS_FILE, word_file, "plons", "a word file's pair");

    expect_scanner_limit();
    expect_descriptor_translation(argv[1]);

    expect_failure(NULL, 5, FLERP_WORDS_NONE, NULL, 1, FLERP_BAD_ARGUMENT, "NULL text");
    expect_failure("water", 5, FLERP_WORDS_NONE, NULL, 0, FLERP_BAD_ARGUMENT, "NULL result");
    expect_failure("water", 5, FLERP_WORDS_FILE, NULL, 1, FLERP_BAD_ARGUMENT, "no word file named");
    errno = 0;
    expect_failure("water", 5, FLERP_WORDS_FILE, missing_file, 1, FLERP_WORD_FILE_UNREADABLE,
                   "a missing word file");
    expect(errno == ENOENT, "errno names a missing word file");

    const flerp_result results[] = {FLERP_OK, FLERP_SCANNER_LIMIT, FLERP_BAD_ARGUMENT,
                                    FLERP_OUT_OF_MEMORY, FLERP_WORD_FILE_UNREADABLE,
                                    FLERP_READ_FAILED, FLERP_WRITE_FAILED};
    for (size_t i = 0; i < sizeof results / sizeof results[0]; ++i) {
        /* Stopping before i compares each pair once and no result with itself: 21 comparisons for
           the 7 results. */
        for (size_t j = 0; j < i; ++j) {
            expect(strcmp(flerp_result_message(results[i]), flerp_result_message(results[j])) != 0,
                   "each result has its own message");
        }
    }
    expect(strcmp(flerp_version(), FLERP_TEST_VERSION) == 0, "the library's version");

    if (failures == 0) puts("all libflerp checks passed");
    /* The count itself is not returned, since an exit status keeps only its low 8 bits and 256
       failures would look like success. */
    return failures == 0 ? 0 : 1;
}
