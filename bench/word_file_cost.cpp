// One run for counting what the user word file costs a translation, under
// callgrind (word_file_cost.sh): with a generated word file of PAIRS pairs
// (PART_PERCENT of them part words), or none, it translates once to read the
// file and build the tables, then translates again inside
// measured_translation(), the further call whose instructions are counted:
// a short sentence, or the whole benchmark prose. With `write` it only writes
// that word file, for measuring flerp as a whole.
//   word_file_cost PAIRS PART_PERCENT sentence|prose
//   word_file_cost PAIRS PART_PERCENT write FILE
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_text.h"
#include "translate.h"
#include "word_file.h"

namespace {

// Made-up pairs, the same every run: keys of six letters that real prose
// hardly holds.
std::string word_section(int pairs, int part_percent) {
    std::string section = "[Recent File List]\nFile1=/home/u/brief.txt\n[Flerps Wogts]\n";
    unsigned state = 12345;
    for (int i = 0; i < pairs; ++i) {
        std::string key;
        for (int letter = 0; letter < 6; ++letter) {
            state = state * 1103515245u + 12345u;
            key += static_cast<char>('a' + (state >> 16) % 26);
        }
        section += (i % 100 < part_percent ? 'P' : 'F') + key + '#' + key + "h\n";
    }
    return section;
}

__attribute__((noinline)) TranslationOutcome measured_translation(std::string& text) { return translate_text(text); }

}  // namespace

int main(int argc, char** argv) {
    const bool write = argc == 5 && std::string(argv[3]) == "write";
    if (argc != 4 && !write) {
        std::fprintf(stderr, "usage: word_file_cost PAIRS PART_PERCENT sentence|prose|write FILE\n");
        return 2;
    }
    const int pairs = std::atoi(argv[1]);
    const int part_percent = std::atoi(argv[2]);
    if (write) return (std::ofstream(argv[4], std::ios::binary) << word_section(pairs, part_percent)) ? 0 : 1;
    const std::string source = std::string(argv[3]) == "prose"
                                   ? load_bench_text()
                                   : "Volgens mijnheer de burgemeester is het water in Den Haag niet koud.";

    char folder[] = "/tmp/rarideve-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    const std::filesystem::path file = std::filesystem::path(folder) / "Rarideve.ini";
    if (pairs > 0) {
        std::ofstream(file, std::ios::binary) << word_section(pairs, part_percent);
        // A file changed within the clock tick it is read in is read again
        // by the next translation; one from seconds ago is not.
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(5));
    }
    install_user_word_loader(file);

    std::string warm_up = "naar huis";
    translate_text(warm_up);
    std::string text = source;
    const bool complete = measured_translation(text) == TranslationOutcome::Complete;
    std::printf("input bytes: %zu\n", source.size());
    std::filesystem::remove_all(folder);
    return complete ? 0 : 1;
}
