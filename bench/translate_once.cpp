// Translates the benchmark prose once and prints its size, for counting the
// instructions translate_text spends per input byte under callgrind.
#include <cstdio>
#include <string>

#include "bench_text.h"
#include "translate.h"

int main() {
    std::string text = load_bench_text();
    const size_t input_bytes = text.size();
    const bool complete = translate_text(text) == TranslationOutcome::Complete;
    std::printf("input bytes: %zu\noutput bytes: %zu\n", input_bytes, text.size());
    return complete ? 0 : 1;
}
