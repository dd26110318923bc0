// The C interface of libflerp over the engine: arguments checked, the word
// source set up (and kept while the choice and the word file stay the
// same), one translation at a time under the library's lock, what the
// engine had to say kept for flerp_last_message, and no C++ exception ever
// crossing into the caller.
#include "flerp.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "descriptor_translation.h"
#include "profile_store.h"
#include "read_file.h"
#include "translate.h"
#include "user_word_loader.h"
#include "word_file.h"

namespace {

// The engine's state is program-wide and not re-entrant.
std::mutex engine_lock;

// What the calling thread's last call had to say.
thread_local std::string last_message;

// How a call ended, in full.
struct Told {
    flerp_result result = FLERP_OK;
    std::string message;  // empty: the result's own sentence
    int error = 0;        // errno for the caller; 0 leaves it alone
};

// The words the engine's word source is set up for, so that a call with the
// same choice keeps the source and the pairs read already: one look at the
// word file's identity a call while it stays the same.
struct WordChoice {
    flerp_words words = FLERP_WORDS_NONE;
    std::string file;  // compared as the caller spelled it, cheaper than as paths
    bool operator==(const WordChoice&) const = default;
};
struct InstalledWords {
    WordChoice choice;
    std::optional<UserPairCache> cache;  // none without a word file
    UserPairList pairs;                  // what the engine's word source hands out
};
std::optional<InstalledWords> installed_words;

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

void install_words(WordChoice choice) {
    auto& installed = installed_words.emplace(InstalledWords{std::move(choice), std::nullopt, nullptr});
    if (installed.choice.words != FLERP_WORDS_NONE) installed.cache.emplace(installed.choice.file);
    set_user_word_source([] { return installed_words ? installed_words->pairs : nullptr; });
}

// Brings the pairs up to date with the word file. A named word file must be
// one that can be read; the editor's may be missing or unreadable, which
// means no user words.
std::optional<Told> set_up_words(flerp_words words, const char* word_file) {
    WordChoice choice{words, {}};
    if (words == FLERP_WORDS_USER) choice.file = user_word_file_path().native();
    if (words == FLERP_WORDS_FILE) choice.file = word_file;
    if (!installed_words || installed_words->choice != choice) install_words(std::move(choice));
    auto& installed = *installed_words;
    if (!installed.cache) return std::nullopt;
    installed.pairs = installed.cache->pairs();
    if (installed.pairs || words != FLERP_WORDS_FILE) return std::nullopt;
    // The pairs are null only when the file could not be read: read it
    // again for the reason.
    const auto read = read_file(installed.choice.file, kProfileMaxBytes);
    if (read) return std::nullopt;  // readable again by now
    // A file that is no regular file has no errno of its own.
    return Told{FLERP_WORD_FILE_UNREADABLE, read.message(), read.error() != 0 ? read.error() : EINVAL};
}

// Forgets everything the engine and the library keep between calls.
void reset_locked() {
    reset_translation_state();
    installed_words.reset();
}

flerp_result finish(Told told) {
    last_message = told.message.empty() && told.result != FLERP_OK ? flerp_result_message(told.result)
                                                                    : std::move(told.message);
    if (told.error != 0) errno = told.error;
    return told.result;
}

// Runs one translation under the lock with the chosen words, and turns a
// failed allocation into a result; the engine then starts afresh, since the
// translation stopped half-way.
template <class Translation>
flerp_result translate_locked(flerp_words words, const char* word_file, Translation translation) {
    const std::lock_guard lock(engine_lock);
    try {
        if (auto refused = set_up_words(words, word_file)) return finish(std::move(*refused));
        return finish(translation());
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    try {
        reset_locked();
        last_message = flerp_result_message(FLERP_OUT_OF_MEMORY);
    } catch (const std::bad_alloc&) {
    }
    errno = ENOMEM;
    return FLERP_OUT_OF_MEMORY;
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
        case StreamStatus::NotUtf8:
            return FLERP_NOT_UTF8;
        case StreamStatus::Refused:
            return FLERP_UNSUPPORTED_ENCODING;
        case StreamStatus::ReadFailed:
            return FLERP_READ_FAILED;
        case StreamStatus::WriteFailed:
            return FLERP_WRITE_FAILED;
    }
    return FLERP_READ_FAILED;  // never reached
}

// The scanner's own words when it stopped the translation.
Told scanner_told(flerp_result result, std::string message) {
    return {result, result == FLERP_SCANNER_LIMIT ? std::string(last_scanner_message()) : std::move(message), 0};
}

// With the errno of the read or write that failed, for the caller.
Told descriptor_told(DescriptorResult streamed) {
    Told told = scanner_told(c_result(streamed.status), std::move(streamed.message));
    told.error = streamed.error;
    return told;
}

}  // namespace

extern "C" {

flerp_result flerp_translate(const char* text, size_t length, flerp_words words, const char* word_file,
                             char** result, size_t* result_length) {
    if (result != nullptr) *result = nullptr;
    if (result == nullptr || (text == nullptr && length != 0) || !words_valid(words, word_file)) {
        return finish({FLERP_BAD_ARGUMENT, {}, 0});
    }
    return translate_locked(words, word_file, [&]() -> Told {
        std::string bytes(text != nullptr ? text : "", length);
        if (auto refused = wide_text_refusal(bytes); !refused.empty()) {
            return {FLERP_UNSUPPORTED_ENCODING, std::move(refused), 0};
        }
        const bool complete = translate_file_bytes(bytes) == TranslationOutcome::Complete;
        *result = c_copy(bytes);
        if (*result == nullptr) return {FLERP_OUT_OF_MEMORY, {}, ENOMEM};
        if (result_length != nullptr) *result_length = bytes.size();
        return scanner_told(complete ? FLERP_OK : FLERP_SCANNER_LIMIT, {});
    });
}

flerp_result flerp_translate_fd(int input, int output, flerp_words words, const char* word_file) {
    if (input < 0 || output < 0 || !words_valid(words, word_file)) return finish({FLERP_BAD_ARGUMENT, {}, 0});
    return translate_locked(words, word_file, [&] { return descriptor_told(translate_descriptor(input, output)); });
}

flerp_result flerp_translate_stream(int input, int output, flerp_encoding encoding, flerp_words words,
                                    const char* word_file) {
    const bool encoding_known = encoding == FLERP_ENCODING_UTF8 || encoding == FLERP_ENCODING_WINDOWS_1252;
    if (input < 0 || output < 0 || !encoding_known || !words_valid(words, word_file)) {
        return finish({FLERP_BAD_ARGUMENT, {}, 0});
    }
    const auto file_encoding = encoding == FLERP_ENCODING_UTF8 ? FileEncoding::Utf8 : FileEncoding::Windows1252;
    return translate_locked(words, word_file, [&] { return descriptor_told(translate_descriptor_as(input, output, file_encoding)); });
}

void flerp_free(char* result) { std::free(result); }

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
        case FLERP_UNSUPPORTED_ENCODING:
            return "a UTF-16 or UTF-32 text; convert it to UTF-8 first";
        case FLERP_NOT_UTF8:
            return "not valid UTF-8; the bytes that are not were read as Windows-1252";
    }
    return "unknown result";
}

const char* flerp_last_message(void) { return last_message.c_str(); }

void flerp_reset(void) {
    const std::lock_guard lock(engine_lock);
    try {
        reset_locked();
    } catch (const std::bad_alloc&) {
    }
}

const char* flerp_version(void) { return FLERP_LIBRARY_VERSION; }

}  // extern "C"
