#include "items/OresRock.h"

#include "platform/core/random.h"

uv::AssetRef<uv::AnimationSet> OresRock::GetAnimations() const
{
    // A rock authored without looks keeps whatever its animator has instead of failing.
    if (Variations.empty()) return {};
    return Variations[static_cast<size_t>(uv::Random::Range(0, static_cast<int>(Variations.size())))];
}

void OresRock::ChangeType()
{
    size_t count = 0;
    switch (_size) {
    case OresSize::Small: count = 3; break;
    case OresSize::Big: count = 4; break;
    default: return;
    }
    HealthThreshold.assign(count, 0);
    DropOresInThreshold.assign(count, 0);
}
