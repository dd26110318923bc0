// The message form of a failure about a file.
#include "result.h"

#include <cstring>

Result file_failure(const std::filesystem::path& file, std::string_view cause, int error) {
    std::string message = file.string();
    message += ": ";
    message += cause;
    return Result::failure(std::move(message), error);
}

Result file_failure(const std::filesystem::path& file, int error) {
    return file_failure(file, std::strerror(error), error);
}
