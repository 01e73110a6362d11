#pragma once
// The outcome of a save-tool operation: success, or an error with a reason for the caller.
// Reasons describe what is wrong with a file or a value; they never quote the encryption key or
// the content of a file that failed to load.
#include <string>
#include <utility>

namespace Corvanel::Save {

class [[nodiscard]] Status {
public:
    Status() = default;
    static Status Ok() { return Status(); }
    static Status Error(std::string message) { return Status(std::move(message)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return !failed_; }
    /// Empty when ok.
    const std::string& message() const { return message_; }

private:
    explicit Status(std::string message) : message_(std::move(message)), failed_(true) {}
    std::string message_;
    bool failed_ = false;
};

}  // namespace Corvanel::Save
