// Reads the benchmark prose.
#include "bench_text.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string load_bench_text() {
    const char* path = std::getenv("RARIDEVE_BENCH_TEXT");
    // An empty variable counts as unset. The macro of the same name supplies the path fixed at
    // build time.
    if (path == nullptr || *path == '\0') path = RARIDEVE_BENCH_TEXT;
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    // An empty file can still leave the stream good, so the collected text is tested too.
    if (!file || content.str().empty()) {
        std::fprintf(stderr, "cannot read the benchmark text %s\n", path);
        std::exit(1);
    }
    return content.str();
}
