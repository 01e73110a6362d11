#pragma once
// The one kind of error that broken content raises: its message names the file, the place inside
// it and what was expected, on one line.
#include <stdexcept>
#include <string>

namespace uv {

class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& where, const std::string& what)
        : std::runtime_error(file + ": " + (where.empty() ? std::string("/") : where) + ": " + what),
          file_(file)
    {
    }
    const std::string& File() const { return file_; }

private:
    std::string file_;
};

}  // namespace uv
