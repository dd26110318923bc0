// The wrappers behind injected_calls.h. Each asks the installed injection
// about calls on Rarideve.bak and otherwise hands the call to the real one.
#include "injected_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

std::function<Injection(InjectedCall)> injection;

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t count);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_rename(const char* from, const char* to);
}

namespace {

bool names_backup(std::string_view path) { return path.find("Rarideve.bak") != std::string_view::npos; }

// Whether the descriptor is open on Rarideve.bak (also once it is deleted).
bool is_backup(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const auto n = ::readlink(link, target, sizeof target);
    return n > 0 && names_backup(std::string_view(target, static_cast<size_t>(n)));
}

std::optional<Injection> injected(InjectedCall call, bool on_backup) {
    if (!injection || !on_backup) return std::nullopt;
    return injection(call);
}

}  // namespace

extern "C" ssize_t __wrap_write(int fd, const void* data, size_t count) {
    const auto fault = injected(InjectedCall::Write, is_backup(fd));
    if (fault && fault->error != 0) {
        errno = fault->error;
        return -1;
    }
    if (fault && fault->write_limit && *fault->write_limit < count) count = *fault->write_limit;
    return __real_write(fd, data, count);
}

extern "C" int __wrap_fsync(int fd) {
    const auto fault = injected(InjectedCall::Fsync, is_backup(fd));
    if (fault && fault->error != 0) {
        errno = fault->error;
        return -1;
    }
    return __real_fsync(fd);
}

// A failing close still releases the descriptor, as the kernel's does.
extern "C" int __wrap_close(int fd) {
    const auto fault = injected(InjectedCall::Close, is_backup(fd));
    const int result = __real_close(fd);
    if (fault && fault->error != 0) {
        errno = fault->error;
        return -1;
    }
    return result;
}

extern "C" int __wrap_rename(const char* from, const char* to) {
    const auto fault = injected(InjectedCall::Rename, names_backup(from));
    if (fault && fault->error != 0) {
        errno = fault->error;
        return -1;
    }
    return __real_rename(from, to);
}
