// The framework's one way to say that something did not work: a result is
// either its value or the message to show the user (the Qt side's form of
// the Result that the code without Qt hands back, files/result.h). A failure with no
// message is the user's own choice not to go on (a "No" or a Cancel): there
// is nothing more to tell, and whatever asked stops all the same.
#pragma once

#include <QString>
#include <type_traits>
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

// UiResult<> carries no value: it says only whether all went well.
template <class T = std::monostate>
class [[nodiscard]] UiResult {
public:
    UiResult()
        requires std::is_same_v<T, std::monostate>
        : state_(T{}) {}
    UiResult(T value) : state_(std::move(value)) {}
    UiResult(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    bool isCancelled() const { return !ok() && message().isEmpty(); }

    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    // Empty when all went well.
    const QString& message() const {
        static const QString none;
        const Failure* failure = std::get_if<Failure>(&state_);
        return failure ? failure->message : none;
    }
    const Failure& failure() const { return std::get<Failure>(state_); }

    friend bool operator==(const UiResult& result, const T& value) { return result.ok() && result.value() == value; }

private:
    std::variant<T, Failure> state_;
};
