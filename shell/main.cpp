// rarideve [FILE] | --print FILE | --print-to PRINTER FILE | --help | --version
// Answers --help and --version without a display, says so in one line when
// there is no display to edit on, and otherwise starts the editor.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "command_line.h"
#include "file_names.h"
#include "rarideve_app.h"
#include "version_record.h"

#ifdef RARIDEVE_HAVE_XKB
#include "x11_queries.h"
#endif

namespace {

// Answers what it can before Qt starts, then looks for a display, and only then builds
// QApplication and the application object. information_request and wants_print read the raw argv
// because their answers are needed before QApplication exists; the full parsing follows it. The
// exit status is EXIT_FAILURE when there is no display for the editor or start-up fails, and 2
// when the command line cannot be parsed.
void print_help() {
    std::fputs(
        "Usage: rarideve [FILE]\n"
        "       rarideve --print FILE\n"
        "       rarideve --print-to PRINTER FILE\n"
        "Edit plain text and rewrite standard Dutch into Flerp's accent.\n"
        "\n"
        "  FILE                     open FILE and show it translated\n"
        "  --print FILE             print FILE, translated, on the default printer\n"
        "  --print-to PRINTER FILE  print it on PRINTER, or into a PDF file when\n"
        "                           PRINTER ends in .pdf\n"
        "  --help                   show this help and exit\n"
        "  --version                show the version and exit\n"
        "\n"
        "Without a display, flerp translates files: flerp FILE > TRANSLATED\n",
        stdout);
}

void print_version() {
    const auto& record = res::version_record();
    QString version = QString::fromUtf8(record.product_version.data(), record.product_version.size());
    version.replace(QStringLiteral(", "), QStringLiteral("."));
    // The precision in %.*s limits each field to its length, so the record's texts need no closing
    // null. It has to be an int, hence the casts.
    std::printf("rarideve (%.*s) %s\n%.*s\n", static_cast<int>(record.product_name.size()),
                record.product_name.data(), qPrintable(version),
                static_cast<int>(record.legal_copyright.size()), record.legal_copyright.data());
}

// --help and --version, looked for before Qt takes its own options.
std::optional<CommandLineInfo::Action> information_request(int argc, char** argv) {
    // The first match wins, and "--" ends the search: in "rarideve -- --help" the last word is
    // left to the parser.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h")
            return CommandLineInfo::Action::Help;
        if (argument == "--version")
            return CommandLineInfo::Action::Version;
    }
    return std::nullopt;
}

bool set(const char* variable) {
    // A variable that is set but empty counts as not set, so "DISPLAY=" means no display.
    const char* value = std::getenv(variable);
    return value && *value;
}

bool display_reachable() {
    // A platform chosen by hand or a Wayland session is accepted without trying to connect; only
    // DISPLAY leads to the further check below.
    if (set("QT_QPA_PLATFORM") || set("WAYLAND_DISPLAY"))
        return true;
    if (!set("DISPLAY"))
        return false;
#ifdef RARIDEVE_HAVE_XKB
    return x_display_opens();
#else
    return true;
#endif
}

// Decides only whether a missing display is an error; what to print comes from parse_command_line.
bool wants_print(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--print" || argument == "--print-to")
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto request = information_request(argc, argv)) {
        *request == CommandLineInfo::Action::Help ? print_help() : print_version();
        return EXIT_SUCCESS;
    }
    if (!display_reachable()) {
        // When printing, the platform has to be set before QApplication is built, which reads it.
        // Overwriting loses nothing, as display_reachable() has just found the variable unset or
        // empty.
        if (!wants_print(argc, argv)) {
            std::fputs("rarideve: no display to show the editor on; to translate a file without one, "
                       "run: flerp FILE > TRANSLATED\n",
                       stderr);
            return EXIT_FAILURE;
        }
        // Printing needs no screen.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    // QApplication takes argc by reference and lowers it, so the loop below runs over what is
    // left. the_app is declared later and is therefore destroyed first, while Qt is still there.
    QApplication application(argc, argv);
    // Qt has taken its own options out of argv; what is left keeps its bytes,
    // which QApplication::arguments() would not for a name that is not UTF-8.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(file_name_from_bytes(argv[i]));
    const auto parsed = parse_command_line(arguments);
    if (!parsed) {
        std::fprintf(stderr, "rarideve: %s\nTry 'rarideve --help' for more information.\n",
                     parsed.message().toLocal8Bit().constData());
        return 2;
    }

    CRarideveApp the_app(parsed.value());
    const auto started = the_app.initInstance();
    if (!started)
        return EXIT_FAILURE;
    // Any outcome but RunLoop means the work is already done, and the program ends without
    // entering the event loop.
    return started == CRarideveApp::StartOutcome::RunLoop ? application.exec() : EXIT_SUCCESS;
}
