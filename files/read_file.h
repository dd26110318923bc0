// Opening a file to read it whole, the same way for every file a user can
// point the programs at: a FIFO, a device or a folder is refused at once
// (the open does not wait for a writer: O_NONBLOCK), and no more than the
// caller's cap is ever read, so an endless source cannot fill the memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "file_identity.h"
#include "result.h"

struct FileBytes {
    std::string bytes;
    FileIdentity identity;  // of the very file the bytes came from
};

// The whole file, links followed. Failures name the file and the cause:
// "PATH: No such file or directory" (error() ENOENT), "PATH: Is a
// directory" (EISDIR), "PATH: not a regular file", "PATH: larger than
// 16 MiB" (EFBIG), or the cause of a failed open or read.
ResultOf<FileBytes> read_file(const std::filesystem::path& file, std::size_t max_bytes);

// "16 MiB", "64 KiB" or "1000 bytes", as a cap reads in a message.
std::string describe_size(std::size_t bytes);
