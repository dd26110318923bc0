// The prose the benchmarks translate: the file named by the environment
// variable RARIDEVE_BENCH_TEXT, else the Dutch FAQ unpacked at build time.
#pragma once

#include <string>

// The text's bytes; exits with a message when the file cannot be read.
std::string load_bench_text();
