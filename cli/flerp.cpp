// flerp: the command-line filter. Translates each file (or standard input)
// in turn, in one process, streaming, and writes the accent to standard
// output in the encoding the input came in.
#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "text_file.h"
#include "translate.h"
#include "word_file.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void print_help() {
    std::fputs(
        "Usage: flerp [--words FILE | --no-words] [FILE]...\n"
        "Rewrite standard Dutch in each FILE into Flerp's accent, to standard output.\n"
        "\n"
        "With no FILE, or when FILE is -, read standard input.\n"
        "\n"
        "      --words=FILE  take the user's word pairs from FILE instead of the\n"
        "                    editor's word file\n"
        "      --no-words    use the built-in word lists only\n"
        "      --help        display this help and exit\n"
        "      --version     output version information and exit\n"
        "\n"
        "The editor's word file is $XDG_CONFIG_HOME/rarideve/Rarideve.ini\n"
        "(~/.config/rarideve/Rarideve.ini when XDG_CONFIG_HOME is not set).\n"
        "Input is read as UTF-8 when it is valid UTF-8, else as Windows-1252,\n"
        "and written back in the same encoding.\n"
        "\n"
        "Exit status is 0 if all went well, 1 if a file could not be read or\n"
        "translated whole, 2 on bad usage.\n",
        stdout);
}

void print_version() {
    std::fputs("flerp (Flerpomaat) " FLERP_VERSION "\n", stdout);
}

void print_usage_error(const std::string& message) {
    std::fprintf(stderr, "flerp: %s\nTry 'flerp --help' for more information.\n", message.c_str());
}

void print_file_error(const std::string& name, const std::string& cause) {
    std::fprintf(stderr, "flerp: %s: %s\n", name.c_str(), cause.c_str());
}

enum class WordSource { EditorFile, GivenFile, None };

struct Options {
    WordSource words = WordSource::EditorFile;
    std::string words_file;
    std::vector<std::string> inputs;
};

// Parses the command line; an exit status when the program is done.
std::optional<int> parse_options(int argc, char** argv, Options& options) {
    enum { kWords = 256, kNoWords, kHelp, kVersion };
    static const option long_options[] = {
        {"words", required_argument, nullptr, kWords},
        {"no-words", no_argument, nullptr, kNoWords},
        {"help", no_argument, nullptr, kHelp},
        {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    bool words_chosen = false;
    for (;;) {
        const int previous_index = optind;
        const int c = getopt_long(argc, argv, ":", long_options, nullptr);
        if (c == -1) break;
        switch (c) {
            case kWords:
            case kNoWords:
                if (words_chosen) {
                    print_usage_error("choose one of --words and --no-words, once");
                    return kExitUsage;
                }
                words_chosen = true;
                options.words = c == kWords ? WordSource::GivenFile : WordSource::None;
                if (c == kWords) options.words_file = optarg;
                break;
            case kHelp:
                print_help();
                return 0;
            case kVersion:
                print_version();
                return 0;
            case ':':
                print_usage_error(std::string("option '") + argv[previous_index] + "' requires an argument");
                return kExitUsage;
            default:  // 0 < optopt < 256: an unknown short option; we have none
                print_usage_error(optopt > 0 && optopt < 256
                                      ? std::string("invalid option -- '") + static_cast<char>(optopt) + "'"
                                      : std::string("unrecognized option '") + argv[optind - 1] + "'");
                return kExitUsage;
        }
    }
    options.inputs.assign(argv + optind, argv + argc);
    if (options.inputs.empty()) options.inputs.push_back("-");
    return std::nullopt;
}

enum class Filtered { Whole, NotWhole, OutputLost };

// Translates one input to standard output.
Filtered filter_one(const std::string& name) {
    const bool standard_input = name == "-";
    const int input = standard_input ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        print_file_error(name, std::strerror(errno));
        return Filtered::NotWhole;
    }
    const auto result = translate_descriptor(input, STDOUT_FILENO);
    if (!standard_input) ::close(input);
    switch (result.status) {
        case StreamStatus::Complete:
            return Filtered::Whole;
        case StreamStatus::WriteFailed:
            std::fprintf(stderr, "flerp: %s\n", result.message.c_str());
            return Filtered::OutputLost;
        case StreamStatus::ScannerLimit:
        case StreamStatus::ReadFailed:
            print_file_error(name, result.message);
            return Filtered::NotWhole;
    }
    return Filtered::NotWhole;
}

// Sets up the user's word pairs; false when a named word file is unusable.
bool set_up_words(const Options& options) {
    switch (options.words) {
        case WordSource::None:
            set_user_word_source(nullptr);
            return true;
        case WordSource::EditorFile:
            install_user_word_loader(user_word_file_path());
            return true;
        case WordSource::GivenFile:
            if (const auto words = read_whole_file(options.words_file); !words.ok) {
                print_file_error(options.words_file, std::strerror(words.error));
                return false;
            }
            install_user_word_loader(options.words_file);
            return true;
    }
    return false;
}

bool close_stdout() {
    const bool ok = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int error = errno;
    if (std::fclose(stdout) != 0 || !ok) {
        std::fprintf(stderr, "flerp: write error: %s\n", std::strerror(ok ? errno : error));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto done = parse_options(argc, argv, options)) {
        return *done == 0 && !close_stdout() ? kExitFailure : *done;
    }
    if (!set_up_words(options)) return kExitFailure;

    bool all_well = true;
    for (const auto& name : options.inputs) {
        const auto filtered = filter_one(name);
        all_well = all_well && filtered == Filtered::Whole;
        if (filtered == Filtered::OutputLost) return kExitFailure;
    }
    all_well = close_stdout() && all_well;
    return all_well ? 0 : kExitFailure;
}
