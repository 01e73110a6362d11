/*
 * Keeps a single process-wide string that Post overwrites and Take empties, so each text is handed
 * out at most once.
 */
#include "flow/PendingNotice.h"

#include <utility>

namespace {
std::string& Waiting()
{
    static std::string text;
    return text;
}
}  // namespace

void PendingNotice::Post(std::string text)
{
    Waiting() = std::move(text);
}

std::string PendingNotice::Take()
{
    return std::exchange(Waiting(), std::string());
}
