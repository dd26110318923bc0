// Replacing a file: whole through a temporary file and a rename, or in
// place where a rename would lose the file's other names or its owner.
#include "replace_file.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "descriptor.h"
#include "real_path.h"

namespace {

namespace fs = std::filesystem;

// Short, so that a name of 255 bytes can still be replaced.
constexpr char kTemporaryPattern[] = ".rdvXXXXXX";

// What is to be replaced: the real file, and its status unless the name is new.
struct Target {
    fs::path real;
    std::optional<struct stat> status;
};

bool refused_by_permission(int error) { return error == EACCES || error == EPERM; }

bool writable_by_user(const fs::path& real) {
    return ::faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) == 0 || !refused_by_permission(errno);
}

Result read_only(const fs::path& file) { return file_failure(file, "the file is read-only", EACCES); }

ResultOf<Target> examine(const fs::path& file) {
    auto real = resolve_target(file);
    if (!real) return real.failure();
    struct stat status;
    if (::lstat(real->c_str(), &status) != 0) {
        if (errno == ENOENT) return Target{std::move(real).value(), std::nullopt};
        return file_failure(file, errno);
    }
    // Renaming over a device or a FIFO would put a file in its place.
    if (S_ISDIR(status.st_mode)) return file_failure(file, EISDIR);
    if (!S_ISREG(status.st_mode)) return file_failure(file, "not a regular file");
    if (!writable_by_user(real.value())) return read_only(file);
    return Target{std::move(real).value(), status};
}

fs::path folder_of(const fs::path& real) {
    const auto folder = real.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// 0, or the errno of the write that failed.
int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Flushes what was written to disk, takes the file's status and closes it:
// 0, or the errno of the step that failed.
int complete(Descriptor& file, struct stat& written) {
    if (::fsync(file.get()) != 0 || ::fstat(file.get(), &written) != 0) return errno;
    return file.close();
}

mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The rename is on disk once the folder is. The new file is in place
// whether or not this works, so a failure here is not the save's.
void flush_folder(const fs::path& folder) {
    if (Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.valid()) ::fsync(dir.get());
}

// What replacing the file whole came to: the identity, or the errno, the
// file it names when that is not the one being replaced (the caller's
// temporary file) and whether writing in place may still succeed where the
// replace could not.
struct Attempt {
    std::optional<FileIdentity> identity;
    int error = 0;
    bool in_place_may_work = false;
    fs::path failed_file;
};

Attempt in_place_instead(int error) { return {std::nullopt, error, true, {}}; }

// A temporary file in the folder: the caller's name, or a unique one.
Descriptor make_temporary(fs::path& name, const fs::path& folder, const ReplaceOptions& options) {
    if (!options.temporary_name.empty()) {
        name = folder / options.temporary_name;
        if (::unlink(name.c_str()) != 0 && errno != ENOENT) return Descriptor();
        return Descriptor(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    }
    std::string pattern = (folder / kTemporaryPattern).string();
    Descriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
    name = pattern;
    return file;
}

// Gives the temporary file the old file's owner and group, where they
// differ: 0, or the errno (EPERM: the saver may not give a file away).
int take_over_owner(int fd, const struct stat& old) {
    struct stat made;
    if (::fstat(fd, &made) != 0) return errno;
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) return 0;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 ? 0 : errno;
}

// The old file's mode, or for a new name the mode the umask leaves. After
// the owner: a change of owner clears the set-id bits.
int take_over_mode(int fd, const Target& target) {
    const mode_t mode = target.status ? target.status->st_mode & 07777 : new_file_mode();
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// A new name must still be free when the file arrives, an old one still a
// regular file: nothing else is ever renamed over.
int put_in_place(const fs::path& temporary, const Target& target) {
#ifdef RENAME_NOREPLACE  // not in the WebAssembly build's C library, whose page never saves a file
    if (!target.status) {
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.real.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (errno != EINVAL) return errno;  // EINVAL: the file system cannot keep the name free
    }
#endif
    struct stat now;
    if (::lstat(target.real.c_str(), &now) == 0 ? !S_ISREG(now.st_mode) : errno != ENOENT) return EEXIST;
    return ::rename(temporary.c_str(), target.real.c_str()) == 0 ? 0 : errno;
}

// Writes the new file beside the target and renames it over the target:
// the old file stays whole until the new one is complete.
Attempt replace_whole(const Target& target, std::string_view bytes, const ReplaceOptions& options) {
    const fs::path folder = folder_of(target.real);
    fs::path temporary;
    Descriptor file = make_temporary(temporary, folder, options);
    const fs::path named_temporary = options.temporary_name.empty() ? fs::path() : temporary;
    if (!file.valid()) {
        const int error = errno;
        // A folder that lets no new file be made: the file itself may take the bytes.
        if (refused_by_permission(error) && target.status) return {std::nullopt, error, true, named_temporary};
        return {std::nullopt, error, false, named_temporary};
    }
    int error = target.status ? take_over_owner(file.get(), *target.status) : 0;
    // Only the file itself keeps an owner the saver cannot give it.
    if (refused_by_permission(error)) {
        ::unlink(temporary.c_str());
        return in_place_instead(error);
    }
    if (error == 0) error = take_over_mode(file.get(), target);
    if (error == 0) error = write_all(file.get(), bytes);
    struct stat written;
    if (error == 0) error = complete(file, written);
    const bool written_out = error == 0;
    if (error == 0) error = put_in_place(temporary, target);
    if (error != 0) {
        ::unlink(temporary.c_str());
        // Once the new file is whole, only the rename is up to the folder
        // (a sticky folder lets no one rename over another user's file).
        return {std::nullopt, error, written_out && target.status && refused_by_permission(error),
                written_out ? fs::path() : named_temporary};
    }
    flush_folder(folder);
    return {identity_of(written), 0, false, {}};
}

// Room for the new length, taken before anything of the file changes; a
// file system that cannot reserve room leaves it to the checked writes.
int reserve_room(int fd, const struct stat& status, std::size_t length) {
    if (static_cast<off_t>(length) <= status.st_size) return 0;
    if (::fallocate(fd, 0, 0, static_cast<off_t>(length)) == 0) return 0;
    const int error = errno;
    if (error == EOPNOTSUPP || error == ENOSYS) return 0;
    // Some room may have been taken before the failure; none of it is kept.
    if (::ftruncate(fd, status.st_size) != 0) return errno;
    return error;
}

// Writes over the file itself, so that it keeps its inode, its other names
// and its owner.
ResultOf<FileIdentity> write_in_place(const fs::path& file, const Target& target, std::string_view bytes) {
    Descriptor out(::open(target.real.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!out.valid()) return refused_by_permission(errno) ? read_only(file) : file_failure(file, errno);
    struct stat status;
    if (::fstat(out.get(), &status) != 0) return file_failure(file, errno);
    // Another program may have put something else there since it was looked at.
    if (!S_ISREG(status.st_mode)) return file_failure(file, "not a regular file");
    int error = reserve_room(out.get(), status, bytes.size());
    if (error == 0) error = write_all(out.get(), bytes);
    if (error == 0 && ::ftruncate(out.get(), static_cast<off_t>(bytes.size())) != 0) error = errno;
    if (error == 0) error = complete(out, status);
    if (error != 0) return file_failure(file, error);
    return identity_of(status);
}

}  // namespace

ResultOf<FileIdentity> replace_file(const fs::path& file, std::string_view bytes, const ReplaceOptions& options) {
    auto target = examine(file);
    if (!target) return target.failure();
    // A rename would leave the file's other names with the old bytes.
    const bool in_place_allowed = !options.whole_only;
    if (in_place_allowed && target->status && target->status->st_nlink > 1)
        return write_in_place(file, target.value(), bytes);
    const Attempt attempt = replace_whole(target.value(), bytes, options);
    if (attempt.identity) return *attempt.identity;
    if (in_place_allowed && attempt.in_place_may_work) return write_in_place(file, target.value(), bytes);
    return file_failure(attempt.failed_file.empty() ? file : attempt.failed_file, attempt.error);
}

bool is_read_only(const fs::path& file) {
    const auto real = resolve_target(file);
    struct stat status;
    return real && ::lstat(real->c_str(), &status) == 0 && S_ISREG(status.st_mode) && !writable_by_user(real.value());
}
