// The C interface of libflerp over the engine: arguments checked, the word
// source set up, one translation at a time under the library's lock, and no
// C++ exception ever crossing into the caller.
#include "flerp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

#include "translate.h"
#include "word_file.h"

namespace {

// The engine's state is program-wide and not re-entrant.
std::mutex engine_lock;

// A C caller can pass an integer that is no enumerator, so the value is compared with the three
// accepted ones before set_up_words switches on it.
bool known(flerp_words words) {
    return words == FLERP_WORDS_USER || words == FLERP_WORDS_FILE || words == FLERP_WORDS_NONE;
}

// The path must be given exactly when the source is a file: FLERP_WORDS_FILE with a null path
// fails, and so does FLERP_WORDS_USER with a path.
bool words_valid(flerp_words words, const char* word_file) {
    return known(words) && (words == FLERP_WORDS_FILE) == (word_file != nullptr);
}

// Only tries the open and reads nothing. When it fails, errno still holds the reason from open,
// which the caller is promised with FLERP_WORD_FILE_UNREADABLE.
bool readable(const char* file) {
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Runs on every call, under the lock, because the word source is program-wide: each choice, even
// that of no words, has to replace what the call before installed.
flerp_result set_up_words(flerp_words words, const char* word_file) {
    switch (words) {
        case FLERP_WORDS_USER:
            install_user_word_loader(user_word_file_path());
            return FLERP_OK;
        case FLERP_WORDS_FILE:
            // Checked before the loader is installed, so a refused file leaves the previous word
            // source in place.
            if (!readable(word_file)) return FLERP_WORD_FILE_UNREADABLE;
            install_user_word_loader(word_file);
            return FLERP_OK;
        case FLERP_WORDS_NONE:
            set_user_word_source(nullptr);
            return FLERP_OK;
    }
    return FLERP_BAD_ARGUMENT;  // never reached: the words were checked
}

// Runs one translation under the lock with the chosen words, and turns a
// failed allocation into a result.
template <class Translation>
flerp_result translate_locked(flerp_words words, const char* word_file, Translation translation) {
    // The try block encloses the lock, so an exception releases the lock while unwinding and is a
    // plain result by the time it reaches C.
    try {
        const std::lock_guard lock(engine_lock);
        if (const auto set_up = set_up_words(words, word_file); set_up != FLERP_OK) return set_up;
        return translation();
    } catch (const std::bad_alloc&) {
        return FLERP_OUT_OF_MEMORY;
    } catch (const std::length_error&) {
        // std::string throws length_error rather than bad_alloc when asked for more than its
        // maximum size, for example with a length of SIZE_MAX.
        return FLERP_OUT_OF_MEMORY;
    }
}

// A malloc'ed, NUL-terminated copy the caller frees with flerp_free.
char* c_copy(const std::string& bytes) {
    auto* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
    // Copies by size, since the text may hold NUL bytes; the extra byte is the terminator that
    // c_str() supplies.
    if (copy != nullptr) std::memcpy(copy, bytes.c_str(), bytes.size() + 1);
    return copy;
}

flerp_result c_result(StreamStatus status) {
    switch (status) {
        case StreamStatus::Complete:
            return FLERP_OK;
        case StreamStatus::ScannerLimit:
            return FLERP_SCANNER_LIMIT;
        case StreamStatus::ReadFailed:
            return FLERP_READ_FAILED;
        case StreamStatus::WriteFailed:
            return FLERP_WRITE_FAILED;
    }
    return FLERP_READ_FAILED;  // never reached
}

}  // namespace

extern "C" {

flerp_result flerp_translate(const char* text, size_t length, flerp_words words, const char* word_file,
                             char** result, size_t* result_length) {
    // Cleared before the other checks, so that each failure below leaves the caller a null result.
    if (result != nullptr) *result = nullptr;
    // A null text is accepted when length is 0 and is translated as an empty text.
    if (result == nullptr || (text == nullptr && length != 0) || !words_valid(words, word_file)) {
        return FLERP_BAD_ARGUMENT;
    }
    return translate_locked(words, word_file, [&] {
        std::string bytes(text != nullptr ? text : "", length);
        const bool complete = translate_file_bytes(bytes) == TranslationOutcome::Complete;
        *result = c_copy(bytes);
        // At a scanner limit the text is still handed over; only a failed copy ends here, with
        // *result_length left unwritten.
        if (*result == nullptr) return FLERP_OUT_OF_MEMORY;
        if (result_length != nullptr) *result_length = bytes.size();
        return complete ? FLERP_OK : FLERP_SCANNER_LIMIT;
    });
}

flerp_result flerp_translate_fd(int input, int output, flerp_words words, const char* word_file) {
    if (input < 0 || output < 0 || !words_valid(words, word_file)) return FLERP_BAD_ARGUMENT;
    return translate_locked(words, word_file, [&] {
        const auto streamed = translate_descriptor(input, output);
        // Set just before the status is converted, so that the reason for a read or write failure
        // reaches the caller in errno.
        errno = streamed.error;
        return c_result(streamed.status);
    });
}

void flerp_free(char* result) { std::free(result); }

// Returns string literals, which the caller must not free. A number outside the enum matches no
// case and gets the last sentence.
const char* flerp_result_message(flerp_result result) {
    switch (result) {
        case FLERP_OK:
            return "translated";
        case FLERP_SCANNER_LIMIT:
            return "too long a match for the scanner; the rest is copied untranslated";
        case FLERP_BAD_ARGUMENT:
            return "invalid argument";
        case FLERP_OUT_OF_MEMORY:
            return "out of memory";
        case FLERP_WORD_FILE_UNREADABLE:
            return "the word file cannot be read";
        case FLERP_READ_FAILED:
            return "read error";
        case FLERP_WRITE_FAILED:
            return "write error";
    }
    return "unknown result";
}

const char* flerp_version(void) { return FLERP_LIBRARY_VERSION; }

}  // extern "C"
