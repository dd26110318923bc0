// The application: start-up with a random splash screen, the profile (which
// is the user word file), the document template and the command line, and
// the About command.
#pragma once

#include <chrono>
#include <functional>

#include "document_application.h"

class CRarideveApp : public DocumentApplication {
    Q_OBJECT
public:
    explicit CRarideveApp(CommandLineInfo command_line);

    // Start-up in its fixed order; a failure has been told to the user.
    UiResult<StartOutcome> initInstance();
    void OnAppAbout();

    // The random draw and the pause of start-up, replaceable by a test.
    struct StartupHooks {
        std::function<int()> draw;
        std::function<void(std::chrono::milliseconds)> pause;
    };
    void setStartupHooks(StartupHooks hooks) { hooks_ = std::move(hooks); }

    static constexpr std::chrono::milliseconds kSplashPause{1500};

private:
    void connectCommands();

    CommandLineInfo command_line_;
    StartupHooks hooks_;
};
