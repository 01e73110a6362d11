#pragma once
// A short message for the player that waits for the next scene to show it (the base tells the
// player how the last run ended). Posting replaces a message not yet shown.
#include <string>

namespace PendingNotice {

/// Leaves `text` for the next scene that shows notices.
void Post(std::string text);
/// The message waiting, or "" when there is none; taking it clears it.
std::string Take();

}  // namespace PendingNotice
