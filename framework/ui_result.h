// The framework's one way to say that something did not work: a result is
// either its value or the message to show the user (the Qt side's form of
// the Result that the code without Qt hands back, profile/result.h). A failure with no
// message is the user's own choice not to go on (a "No" or a Cancel): there
// is nothing more to tell, and whatever asked stops all the same.
#pragma once

#include <QString>
#include <utility>
#include <variant>

struct Failure {
    QString message;  // empty when the user chose not to go on
};

inline Failure failed(QString message) {
    return Failure{std::move(message)};
}

inline Failure cancelled() {
    return Failure{};
}

template <class T = void>
class [[nodiscard]] UiResult {
public:
    UiResult(T value) : state_(std::move(value)) {}
    UiResult(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    bool isCancelled() const { return !ok() && message().isEmpty(); }

    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const QString& message() const { return std::get<Failure>(state_).message; }
    const Failure& failure() const { return std::get<Failure>(state_); }

    friend bool operator==(const UiResult& result, const T& value) { return result.ok() && result.value() == value; }

private:
    std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] UiResult<void> {
public:
    UiResult() = default;
    UiResult(Failure failure) : failure_(std::move(failure)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    bool isCancelled() const { return failed_ && failure_.message.isEmpty(); }
    const QString& message() const { return failure_.message; }
    const Failure& failure() const { return failure_; }

private:
    Failure failure_;
    bool failed_ = false;
};
