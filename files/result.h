// The error idiom of the code without Qt: an operation that can fail hands
// back a Result (or a ResultOf<T>, which holds the value when it worked).
// A failure says why in words that name the file and the cause
// ("PATH: Is a directory"), and keeps the errno of the cause, if it had one,
// so that a caller can tell "no such file" or "busy" from other faults.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class [[nodiscard]] Result {
public:
    Result() = default;  // it worked

    static Result failure(std::string message, int error = 0) { return Result(std::move(message), error); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& message() const { return message_; }  // empty when ok
    int error() const { return error_; }                     // errno of the cause; 0 when none

private:
    Result(std::string message, int error) : failed_(true), message_(std::move(message)), error_(error) {}

    bool failed_ = false;
    std::string message_;
    int error_ = 0;
};

// "PATH: CAUSE", the one form of a message about a file.
Result file_failure(const std::filesystem::path& file, std::string_view cause, int error = 0);
// "PATH: " and the system's text for the errno.
Result file_failure(const std::filesystem::path& file, int error);

// The value, or the failure that kept it from being made.
template <class T>
class [[nodiscard]] ResultOf {
public:
    ResultOf(T value) : value_(std::move(value)) {}
    // Only ever a failure: a Result that worked carries no value.
    ResultOf(Result failure) : failure_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& message() const { return failure_.message(); }
    int error() const { return failure_.error(); }
    // The failure alone, to hand on.
    const Result& failure() const { return failure_; }

    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    std::optional<T> value_;
    Result failure_;
};
