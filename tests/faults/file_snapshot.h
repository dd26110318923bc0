// What a path names, to check that a refused write left it as it was: the
// type and inode lstat sees (a replaced file is a new inode, a replaced link
// a file), and the bytes of a regular file.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct FileSnapshot {
    mode_t mode = 0;
    ino_t inode = 0;
    std::string bytes;
    bool operator==(const FileSnapshot&) const = default;
};

inline FileSnapshot snapshot(const std::filesystem::path& file) {
    struct stat status {};
    ::lstat(file.c_str(), &status);
    FileSnapshot shot{status.st_mode, status.st_ino, {}};
    if (S_ISREG(status.st_mode)) {
        std::ifstream in(file, std::ios::binary);
        shot.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return shot;
}
