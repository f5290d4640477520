#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kora::tools {

// What went wrong, in words for the person running the tool. A line of 0
// means the failure belongs to no particular script line.
struct Error {
    std::string message;
    int line = 0;
};

// A value or the error that prevented it. The core of both tools reports
// failures this way; only the command-line front ends turn them into exit
// statuses.
template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    bool IsOk() const { return value_.has_value(); }
    T& Value() { return *value_; }
    const T& Value() const { return *value_; }
    const Error& GetError() const { return *error_; }

  private:
    std::optional<T> value_;
    std::optional<Error> error_;
};

class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}

    static Status Ok() { return Status(); }
    bool IsOk() const { return !error_.has_value(); }
    const Error& GetError() const { return *error_; }

  private:
    std::optional<Error> error_;
};

}  // namespace kora::tools
