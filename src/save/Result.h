#pragma once
// A value, or the error that prevented it.
#include <optional>
#include <string>
#include <utility>

#include "save/Status.h"

namespace Corvanel::Save {

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts to a successful result
    Result(Status error)                           // NOLINT: an error converts to a failed result
        : status_(error.ok() ? Status::Error("no value") : std::move(error))
    {
    }

    static Result Error(std::string message) { return Result(Status::Error(std::move(message))); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return status_; }
    const std::string& message() const { return status_.message(); }

    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace Corvanel::Save
