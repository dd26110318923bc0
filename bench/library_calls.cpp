// A driver for library_call_cost.sh: COUNT calls of flerp_translate on the
// given text, without user words, each in measured_call.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "flerp.h"

__attribute__((noinline)) void measured_call(const char* text, size_t length) {
    char* result = nullptr;
    if (flerp_translate(text, length, FLERP_WORDS_NONE, nullptr, &result, nullptr) != FLERP_OK) std::abort();
    flerp_free(result);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEXT COUNT\n", argv[0]);
        return 2;
    }
    const size_t length = std::strlen(argv[1]);
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) measured_call(argv[1], length);
    return 0;
}
