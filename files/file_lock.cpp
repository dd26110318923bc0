// Taking the advisory lock of a file, with a bounded wait.
#include "file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

#include "real_path.h"

namespace {

using Clock = std::chrono::steady_clock;

// flock once without waiting: 0, or the errno (EWOULDBLOCK while another
// holds the lock).
int try_lock(int fd) {
    // A call cut short by a signal is repeated at once; any other errno goes back, so lock_file
    // can tell a held lock from a real failure.
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

void pause_for(std::chrono::microseconds pause) {
    // tv_nsec must stay below one second, so 1,500,000 microseconds become 1 s and 500,000,000 ns.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(pause);
    timespec wait{static_cast<time_t>(seconds.count()),
                  static_cast<long>(std::chrono::nanoseconds(pause - seconds).count())};
    // nanosleep writes the time left into wait, so a signal does not restart the full pause.
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

}  // namespace

std::filesystem::path lock_file_path(const std::filesystem::path& target) { return with_extension(target, ".lock"); }

bool lock_busy(const Result& result) { return !result.ok() && result.error() == EWOULDBLOCK; }

ResultOf<FileLock> lock_file(const std::filesystem::path& file, std::chrono::milliseconds patience) {
    auto target = resolve_target(file);
    if (!target) return target.failure();
    const auto lock_path = lock_file_path(target.value());
    // O_CLOEXEC keeps the descriptor from programs started with exec, which would otherwise
    // prolong the lock. O_NONBLOCK matters because the file type is checked only after opening.
    Descriptor lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (!lock.valid()) return file_failure(lock_path, errno);
    struct stat status;
    if (::fstat(lock.get(), &status) != 0) return file_failure(lock_path, errno);
    if (!S_ISREG(status.st_mode)) return file_failure(lock_path, "not a regular file");

    // Short pauses at first, as most holders are done within milliseconds.
    const auto deadline = Clock::now() + patience;
    std::chrono::microseconds pause{500};
    for (;;) {
        const int error = try_lock(lock.get());
        if (error == 0) return FileLock(std::move(lock), std::move(target).value());
        if (error != EWOULDBLOCK) return file_failure(lock_path, error);
        const auto now = Clock::now();
        // Tested after an attempt, so zero patience still gets one try. EWOULDBLOCK is what
        // lock_busy looks for.
        if (now >= deadline) return file_failure(file, "being changed by another program", EWOULDBLOCK);
        // Capped at the time left, so the last attempt comes about at the deadline.
        pause_for(std::min<std::chrono::microseconds>(
            pause, std::chrono::duration_cast<std::chrono::microseconds>(deadline - now)));
        // Pauses run 0.5, 1, 2, 4, 8, 16, 32, then 50 ms.
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(50));
    }
}
