// The per-world switches of the feedback steps the player can turn off: camera shake and rumble.
#include "platform/animation/feedback.h"
#include "platform/core/world.h"

namespace uv::feedback {
namespace {
struct FeedbackSwitches {
    bool shake = true;
    bool rumble = true;
};
}  // namespace

void SetShakeEnabled(World& world, bool enabled) { world.Service<FeedbackSwitches>().shake = enabled; }
bool ShakeEnabled(World& world) { return world.Service<FeedbackSwitches>().shake; }
void SetRumbleEnabled(World& world, bool enabled) { world.Service<FeedbackSwitches>().rumble = enabled; }
bool RumbleEnabled(World& world) { return world.Service<FeedbackSwitches>().rumble; }

}  // namespace uv::feedback
