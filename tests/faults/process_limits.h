// Two ways a test makes the file system refuse what a user's program would
// be refused: a limit on the size of files (the disk fills up), and
// permission checks that root would otherwise pass. Each holds while its
// object lives: the size limit for the whole process, the permission checks
// for the calling thread.
#pragma once

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

// Writes that would make a file larger than the limit fail with EFBIG (the
// SIGXFSZ that would end the process is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit tight = saved_;
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

// Root passes every permission check; to see what a user sees, the calling
// thread drops the capabilities that override file permissions, and the one
// that gives files away, from its effective set (they stay permitted, so
// they come back). For other users
// nothing changes: their permission checks hold anyway.
class PermissionChecksEnforced {
public:
    PermissionChecksEnforced() {
        if (capget(&header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, saved_, sizeof reduced);
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN}) {
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        }
        active_ = capset(&header_, reduced) == 0;
    }
    ~PermissionChecksEnforced() {
        if (active_) capset(&header_, saved_);
    }
    PermissionChecksEnforced(const PermissionChecksEnforced&) = delete;
    PermissionChecksEnforced& operator=(const PermissionChecksEnforced&) = delete;

private:
    static int capget(__user_cap_header_struct* header, __user_cap_data_struct* data) {
        return static_cast<int>(syscall(SYS_capget, header, data));
    }
    static int capset(__user_cap_header_struct* header, const __user_cap_data_struct* data) {
        return static_cast<int>(syscall(SYS_capset, header, data));
    }
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool active_ = false;
};
