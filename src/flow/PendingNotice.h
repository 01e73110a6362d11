#pragma once
// A short message for the player that waits for the next scene to show it (the base tells the
// player how the last run ended). It is left by key, so that it shows in the language in force
// when it is shown. Posting replaces a message not yet shown.
#include <string>

namespace PendingNotice {

/// Leaves the message of key `key` for the next scene that shows notices.
void Post(std::string key);
/// The key of the message waiting, or "" when there is none; taking it clears it.
std::string Take();

}  // namespace PendingNotice
