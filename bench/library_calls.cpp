// A driver for library_call_cost.sh: COUNT calls of flerp_translate on the
// given text, without user words or with the named word file, each in
// measured_call.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "flerp.h"

__attribute__((noinline)) void measured_call(const char* text, size_t length, const char* word_file) {
    char* result = nullptr;
    const flerp_words words = word_file != nullptr ? FLERP_WORDS_FILE : FLERP_WORDS_NONE;
    if (flerp_translate(text, length, words, word_file, &result, nullptr) != FLERP_OK) std::abort();
    flerp_free(result);
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s TEXT COUNT [WORD_FILE]\n", argv[0]);
        return 2;
    }
    const size_t length = std::strlen(argv[1]);
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) measured_call(argv[1], length, argc == 4 ? argv[3] : nullptr);
    return 0;
}
