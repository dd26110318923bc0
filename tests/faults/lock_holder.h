// Another program that holds a file's lock (file_lock.h) while the object
// lives: a child process that takes it and then waits, or stops itself with
// SIGSTOP, as a writer halted in a debugger or a suspended job would. After
// the fork the child makes system calls only, so that this is safe in a
// test with threads (Qt's).
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "file_lock.h"
#include "real_path.h"

class LockHolder {
public:
    enum class While { Waiting, Stopped };

    LockHolder(const std::filesystem::path& file, While how) {
        const std::string lock = lock_file_path(resolve_target(file).value()).string();
        int ready[2];
        if (pipe(ready) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            const char held = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!write(ready[1], &held, 1);
            if (how == While::Stopped) kill(getpid(), SIGSTOP);
            for (;;) pause();
        }
        char held = 'n';
        (void)!read(ready[0], &held, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        if (held != 'y') {
            release();
            return;
        }
        int status = 0;
        if (how == While::Stopped) waitpid(child_, &status, WUNTRACED);
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool holds() const { return child_ > 0; }

    // Ends the child, and with it the lock.
    void release() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        child_ = -1;
    }

private:
    pid_t child_ = -1;
};
