// What one libflerp call costs on a short sentence: without user words,
// with a word file of one pair that does not change between the calls
// (named, and as the editor's word file), and an empty text.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "flerp.h"

namespace {

namespace fs = std::filesystem;

// A scratch configuration folder with a one-pair Rarideve.ini, made once.
const fs::path& config_folder() {
    static const fs::path folder = [] {
        char pattern[] = "/tmp/flerp-bench-XXXXXX";
        const fs::path made = mkdtemp(pattern);
        fs::create_directories(made / "rarideve");
        std::ofstream(made / "rarideve" / "Rarideve.ini") << "[Flerps Wogts]\nFnaar#nee\n";
        setenv("XDG_CONFIG_HOME", made.c_str(), 1);
        return made;
    }();
    return folder;
}

void translate(benchmark::State& state, const char* text, flerp_words words, const char* word_file) {
    config_folder();
    const size_t length = std::strlen(text);
    for (auto _ : state) {
        char* result = nullptr;
        if (flerp_translate(text, length, words, word_file, &result, nullptr) != FLERP_OK) {
            state.SkipWithError(flerp_last_message());
            break;
        }
        benchmark::DoNotOptimize(result);
        flerp_free(result);
    }
}

constexpr char kSentence[] = "ik ga naar huis\n";

void BM_NoWords(benchmark::State& state) { translate(state, kSentence, FLERP_WORDS_NONE, nullptr); }
void BM_UnchangedNamedWordFile(benchmark::State& state) {
    const std::string file = (config_folder() / "rarideve" / "Rarideve.ini").string();
    translate(state, kSentence, FLERP_WORDS_FILE, file.c_str());
}
void BM_UnchangedEditorsWordFile(benchmark::State& state) { translate(state, kSentence, FLERP_WORDS_USER, nullptr); }
void BM_EmptyText(benchmark::State& state) { translate(state, "", FLERP_WORDS_NONE, nullptr); }

BENCHMARK(BM_NoWords);
BENCHMARK(BM_UnchangedNamedWordFile);
BENCHMARK(BM_UnchangedEditorsWordFile);
BENCHMARK(BM_EmptyText);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ignored;
    fs::remove_all(config_folder(), ignored);
    return 0;
}
