// The file a path finally names. Every reader, writer and lock works on the
// real file, so that a symbolic link stays a link, its target gets the
// content, and every path to one file meets the same lock.
#pragma once

#include <filesystem>

#include "result.h"

// The path with its symbolic links followed, one after the other, until it
// names something that is no link; a link that points nowhere gives the
// name it points to (which is where a new file goes). A relative link is
// taken from the link's folder. Fails only on a circle of links (or more
// than 40 in a row): "PATH: Too many levels of symbolic links".
ResultOf<std::filesystem::path> resolve_target(const std::filesystem::path& file);

// The file beside `file` named after it with another extension
// (Rarideve.ini, ".lock": Rarideve.lock); never `file` itself (x.lock,
// ".lock": x.lock.lock).
std::filesystem::path with_extension(const std::filesystem::path& file, const char* extension);
