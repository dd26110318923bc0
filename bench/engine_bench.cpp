// translate_text throughput: a long text (one call, bytes per second) and a
// short sentence (dominated by the per-call rebuild of the word tables),
// and that rebuild on its own.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_text.h"
#include "translate.h"
#include "word_tables.h"

namespace {

void translate_repeatedly(benchmark::State& state, const std::string& source) {
    for (auto _ : state) {
        std::string text = source;
        benchmark::DoNotOptimize(translate_text(text));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

void BM_TranslateDutchFaq(benchmark::State& state) {
    static const std::string faq = load_bench_text();
    translate_repeatedly(state, faq);
}
BENCHMARK(BM_TranslateDutchFaq)->Unit(benchmark::kMillisecond);

void BM_TranslateSentence(benchmark::State& state) {
    translate_repeatedly(state, "Volgens mijnheer de burgemeester is het water in Den Haag niet koud.");
}
BENCHMARK(BM_TranslateSentence)->Unit(benchmark::kMicrosecond);

void BM_RebuildWordTables(benchmark::State& state) {
    const std::vector<UserPair> no_pairs;
    for (auto _ : state) build_word_tables(no_pairs);
    clear_word_tables();
}
BENCHMARK(BM_RebuildWordTables)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
