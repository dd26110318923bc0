// flerp: the command-line filter, a thin front end to libflerp. Translates
// each file (or standard input) in turn, in one process, streaming, and
// writes the accent to standard output in the encoding the input came in:
// decided by the whole input, or fixed by --encoding, which translates a
// pipe as it arrives.
#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "flerp.h"

namespace {

// Turns the command line into one Options value, then hands the inputs to libflerp one at a time,
// in the order given, as calls from descriptor to descriptor. Translated text is written to
// descriptor 1 by the library, while stdio's stdout carries only the help and version texts. Each
// input's result becomes a Filtered that main folds into the exit status: a failure of one input
// lets the next go on, Stopped ends the run. close_stdout has to come after the last output, since
// it closes the stream and its descriptor.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void print_help() {
    std::fputs(
        "Usage: flerp [-e ENCODING] [--words FILE | --no-words] [FILE]...\n"
        "Rewrite standard Dutch in each FILE into Flerp's accent, to standard output.\n"
        "\n"
        "With no FILE, or when FILE is -, read standard input.\n"
        "\n"
        "  -e, --encoding=ENCODING  read the input as utf-8 or windows-1252 and\n"
        "                    translate it as it arrives\n"
        "      --words=FILE  take the user's word pairs from FILE instead of the\n"
        "                    editor's word file\n"
        "      --no-words    use the built-in word lists only\n"
        "      --help        display this help and exit\n"
        "      --version     output version information and exit\n"
        "\n"
        "The editor's word file is $XDG_CONFIG_HOME/rarideve/Rarideve.ini\n"
        "(~/.config/rarideve/Rarideve.ini when XDG_CONFIG_HOME is not set).\n"
        "Input is read as UTF-8 when it is valid UTF-8, else as Windows-1252,\n"
        "and written back in the same encoding. That takes the whole input\n"
        "before the first line comes out (a pipe is kept in a temporary file\n"
        "meanwhile). When the encoding is known, give it with -e: the input is\n"
        "then translated as it comes, a line at a time, as for\n"
        "'tail -f LOG | flerp -e utf-8'. UTF-16 and UTF-32 text is refused.\n"
        "\n"
        "Exit status is 0 if all went well, 1 if a file could not be read or\n"
        "translated whole, 2 on bad usage.\n",
        stdout);
}

// FLERP_VERSION is joined to its neighbours at compile time, so it has to stay a string literal.
void print_version() {
    std::fputs("flerp (Flerpomaat) " FLERP_VERSION "\n", stdout);
}

void print_usage_error(const std::string& message) {
    std::fprintf(stderr, "flerp: %s\nTry 'flerp --help' for more information.\n", message.c_str());
}

void print_file_error(const std::string& name, const std::string& cause) {
    std::fprintf(stderr, "flerp: %s: %s\n", name.c_str(), cause.c_str());
}

// The defaults are those of a bare command line. words_file means something only when words is
// FLERP_WORDS_FILE, and inputs holds at least one name once parse_options has let the run go on.
struct Options {
    std::optional<flerp_encoding> encoding;  // decided by the whole input when not given
    flerp_words words = FLERP_WORDS_USER;
    std::string words_file;
    std::vector<std::string> inputs;
};

// Case does not matter: "UTF-8" is lowered to "utf-8" and matches. The cast to unsigned char is
// needed because tolower is undefined for negative values, which a plain char above 127 may be.
std::optional<flerp_encoding> encoding_named(std::string name) {
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "utf-8" || name == "utf8") return FLERP_ENCODING_UTF8;
    if (name == "windows-1252" || name == "cp1252") return FLERP_ENCODING_WINDOWS_1252;
    return std::nullopt;
}

// Parses the command line; an exit status when the program is done.
std::optional<int> parse_options(int argc, char** argv, Options& options) {
    // Starting at 256 keeps these codes apart from every short option's character, which the
    // default case below relies on.
    enum { kWords = 256, kNoWords, kHelp, kVersion };
    static const option long_options[] = {
        {"encoding", required_argument, nullptr, 'e'},
        {"words", required_argument, nullptr, kWords},
        {"no-words", no_argument, nullptr, kNoWords},
        {"help", no_argument, nullptr, kHelp},
        {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    // Silences getopt's own messages, so that errors come out through print_usage_error alone.
    opterr = 0;
    bool words_chosen = false;
    for (;;) {
        const int previous_index = optind;
        // The leading colon makes getopt return ':' for a missing argument, rather than '?' as for
        // an unknown option.
        const int c = getopt_long(argc, argv, ":e:", long_options, nullptr);
        if (c == -1) break;
        switch (c) {
            case 'e':
                options.encoding = encoding_named(optarg);
                // An unknown name has to be refused here: left empty, the option would later read
                // as "decide by the whole input".
                if (!options.encoding) {
                    print_usage_error(std::string("invalid encoding '") + optarg +
                                      "'; choose utf-8 or windows-1252");
                    return kExitUsage;
                }
                break;
            case kWords:
            case kNoWords:
                // A second choice is refused even when it repeats the first, whereas a repeated -e
                // simply takes the last value.
                if (words_chosen) {
                    print_usage_error("choose one of --words and --no-words, once");
                    return kExitUsage;
                }
                words_chosen = true;
                options.words = c == kWords ? FLERP_WORDS_FILE : FLERP_WORDS_NONE;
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
            default:  // 0 < optopt < 256: an unknown short option
                // For an unknown long option such as --foo, optopt is 0 and the word is found just
                // before optind; for -x, optopt is 'x' (120), which also works inside a cluster of
                // short options.
                print_usage_error(optopt > 0 && optopt < 256
                                      ? std::string("invalid option -- '") + static_cast<char>(optopt) + "'"
                                      : std::string("unrecognized option '") + argv[optind - 1] + "'");
                return kExitUsage;
        }
    }
    // GNU getopt_long has by now moved the operands behind the options, so names given before an
    // option are included.
    options.inputs.assign(argv + optind, argv + argc);
    if (options.inputs.empty()) options.inputs.push_back("-");
    return std::nullopt;
}

// How one input went; Stopped ends the run (the output or the word file is
// lost for every input after it).
enum class Filtered { Whole, NotWhole, Stopped };

flerp_result translate(int input, const Options& options) {
    // Borrowed from options, which outlives the call.
    const char* words_file = options.words == FLERP_WORDS_FILE ? options.words_file.c_str() : nullptr;
    if (options.encoding) {
        return flerp_translate_stream(input, STDOUT_FILENO, *options.encoding, options.words, words_file);
    }
    return flerp_translate_fd(input, STDOUT_FILENO, options.words, words_file);
}

// Translates one input to standard output.
Filtered filter_one(const std::string& name, const Options& options) {
    const bool standard_input = name == "-";
    // "-" means descriptor 0, so a file of that name has to be given as "./-".
    const int input = standard_input ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        print_file_error(name, std::strerror(errno));
        return Filtered::NotWhole;
    }
    const flerp_result result = translate(input, options);
    // Copied before close or any later call can run, so the report below is about this
    // translation.
    const std::string message = flerp_last_message();
    if (!standard_input) ::close(input);
    // Without a default case, compilers can warn when a new flerp_result has no branch here.
    switch (result) {
        case FLERP_OK:
            return Filtered::Whole;
        case FLERP_WORD_FILE_UNREADABLE:  // the message names the word file
        case FLERP_WRITE_FAILED:          // "write error: ..."
            std::fprintf(stderr, "flerp: %s\n", message.c_str());
            return Filtered::Stopped;
        case FLERP_SCANNER_LIMIT:
            std::fprintf(stderr, "%s\n", message.c_str());  // the scanner's own words come first
            print_file_error(name, flerp_result_message(result));
            return Filtered::NotWhole;
        case FLERP_OUT_OF_MEMORY:
            print_file_error(name, std::strerror(ENOMEM));
            return Filtered::NotWhole;
        case FLERP_READ_FAILED:
        case FLERP_UNSUPPORTED_ENCODING:
        case FLERP_NOT_UTF8:
        case FLERP_BAD_ARGUMENT:
            print_file_error(name, message);
            return Filtered::NotWhole;
    }
    return Filtered::NotWhole;
}

// Finds write errors that show only on flushing or closing, such as a full disk. fclose is called
// even after a failed flush and may change errno, so the flush's error is saved first and reported
// in preference.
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
        // Help or version text that could not be written turns status 0 into 1; a usage error
        // keeps its 2 and leaves stdout alone.
        return *done == 0 && !close_stdout() ? kExitFailure : *done;
    }
    bool all_well = true;
    for (const auto& name : options.inputs) {
        const auto filtered = filter_one(name, options);
        all_well = all_well && filtered == Filtered::Whole;
        // The cause is already on standard error, and returning here keeps close_stdout from
        // adding a second message.
        if (filtered == Filtered::Stopped) return kExitFailure;
    }
    // close_stdout stands first so that an earlier failed input cannot short-circuit it away.
    all_well = close_stdout() && all_well;
    return all_well ? 0 : kExitFailure;
}
