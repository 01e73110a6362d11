/*
 * Keeps a cache of wait objects keyed by duration and computes angles between points.
 */
#include "flow/ScriptsTools.h"

#include <cmath>
#include <map>
#include <memory>

namespace {
// Entries are never removed, so references returned by GetWait stay valid as the map grows.
std::map<float, std::unique_ptr<uv::WaitForSeconds>>& WaitDictionary()
{
    static std::map<float, std::unique_ptr<uv::WaitForSeconds>> waits;
    return waits;
}
}  // namespace

const uv::WaitForSeconds& ScriptsTools::GetWait(float seconds)
{
    auto& waits = WaitDictionary();
    auto it = waits.find(seconds);
    if (it == waits.end()) it = waits.emplace(seconds, std::make_unique<uv::WaitForSeconds>(uv::WaitForSeconds{seconds})).first;
    return *it->second;
}

size_t ScriptsTools::CachedWaitCount() { return WaitDictionary().size(); }

float ScriptsTools::GetRotation(uv::Vec2 origin, uv::Vec2 target)
{
    // The quadrant is kept: from (0, 0) to (-1, 0) gives about 180, not 0.
    return std::atan2(target.y - origin.y, target.x - origin.x) * 57.29578f;
}
