// Following a path's symbolic links to the file they finally name.
#include "real_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

constexpr int kMostLinks = 40;  // as the kernel's own limit

// What the link says, when the path is a link.
std::optional<std::string> link_target(const std::filesystem::path& file) {
    struct stat status;
    if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return std::nullopt;
    std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlink(file.c_str(), target.data(), target.size());
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);  // the link grew meanwhile
    }
}

}  // namespace

ResultOf<std::filesystem::path> resolve_target(const std::filesystem::path& file) {
    std::filesystem::path current = file;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        const auto target = link_target(current);
        if (!target) return current;
        current = current.parent_path() / *target;  // an absolute target replaces the whole
    }
    return file_failure(file, ELOOP);
}

std::filesystem::path with_extension(const std::filesystem::path& file, const char* extension) {
    auto other = file;
    other.replace_extension(extension);
    if (other == file) other += extension;
    return other;
}
