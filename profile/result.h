// The error idiom of the code without Qt: an operation that can fail hands
// back a Result, which says whether it worked and, when not, why, in words
// that name the file and the cause.
#pragma once

#include <string>
#include <utility>

struct [[nodiscard]] Result {
    bool ok = true;
    std::string message;  // empty when ok

    explicit operator bool() const { return ok; }

    static Result failure(std::string message) { return {false, std::move(message)}; }
};
