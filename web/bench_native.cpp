// The native side of web/bench.js: times one piece of work per request, so
// that the benchmark can interleave native and WebAssembly runs. It reads
// requests from standard input, one a line, and answers each with one line
// "PROCESSOR_US WALL_US":
//   translate   translate_file_bytes on a fresh copy of FILE, in this process
//   process     the whole filter process: FLERP --no-words FILE > /dev/null
// Usage: bench_native FILE FLERP
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "translate.h"

namespace {

long long to_microseconds(const timeval& t) { return t.tv_sec * 1'000'000LL + t.tv_usec; }

long long process_cpu_microseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1'000'000LL + t.tv_nsec / 1000;
}

long long wall_microseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Times {
    long long processor_us = -1;
    long long wall_us = -1;
};

Times time_translation(const std::string& original) {
    const auto wall = wall_microseconds();
    const auto cpu = process_cpu_microseconds();
    std::string bytes = original;
    const auto outcome = translate_file_bytes(bytes);
    const Times times{process_cpu_microseconds() - cpu, wall_microseconds() - wall};
    if (outcome != TranslationOutcome::Complete || bytes.empty()) return {};
    return times;
}

// The child's own user and system time, from wait4; -1 when it failed.
Times time_process(const char* flerp, const char* file) {
    const auto wall = wall_microseconds();
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(127);
        execl(flerp, flerp, "--no-words", file, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return {};
    const Times times{to_microseconds(usage.ru_utime) + to_microseconds(usage.ru_stime), wall_microseconds() - wall};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bench_native FILE FLERP\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in || original.empty()) {
        std::cerr << "bench_native: cannot read " << argv[1] << '\n';
        return 1;
    }
    for (std::string request; std::getline(std::cin, request);) {
        Times times;
        if (request == "translate") times = time_translation(original);
        else if (request == "process") times = time_process(argv[2], argv[1]);
        else std::cerr << "bench_native: unknown request " << request << '\n';
        std::cout << times.processor_us << ' ' << times.wall_us << std::endl;
    }
    return 0;
}
