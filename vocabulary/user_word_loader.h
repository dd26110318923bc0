// The user's pairs as the engine takes them, read from the word file once
// for each version of the file: a translation re-reads the file only when it
// was replaced or changed, and otherwise gets the very same list, so the
// engine keeps its word tables.
#pragma once

#include <filesystem>
#include <optional>

#include "profile_store.h"
#include "translate.h"

class UserPairCache {
public:
    explicit UserPairCache(std::filesystem::path file) : file_(std::move(file)) {}

    // The pairs of the file as it is now, in file order; null without a
    // readable file. The file is read again only when its identity (device,
    // inode, size, modification time) changed, and the same pointer as last
    // time comes back while the pairs are the same.
    UserPairList pairs();

private:
    std::filesystem::path file_;
    std::optional<FileIdentity> read_as_;
    UserPairList pairs_;
};
