/*
 * Keeps a memory of one floor and ranks its rocks by distance plus a penalty for a weak compass
 * signal. See and Sample feed the memory as the bot moves; Pick reads it through SignalNear and
 * TooHard, and Unseen uses the same samples to find ground not yet looked at. Failed swings reach
 * `uncracked_` and `skipped_`, which take rocks out of the choice until Pick or Reconsider lets
 * them back in.
 */
#include "bot/RockChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tilemap/tilemap.h"
#include "world/OreController.h"

namespace {
/// How much farther than it is a rock counts, by the strongest signal seen near it.
float Penalty(CompassReading reading, bool sampled)
{
    // Unknown ground ranks between Far and Off: an unsampled rock 20 away scores 32 and beats one
    // 4 away with the signal Off, at 34.
    if (!sampled) return 12;
    switch (reading) {
        case CompassReading::Found:
        case CompassReading::Close: return 0;
        case CompassReading::Mid: return 5;
        case CompassReading::Far: return 10;
        case CompassReading::Off: return 30;
    }
    return 12;
}

template <class T>
bool Has(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

constexpr float kNear = 3;
}  // namespace

void RockChoice::Clear()
{
    // `uncracked_` and `cracked_` stay, so what was learnt of the kinds of rock carries over to
    // the next floor.
    known_.clear();
    samples_.clear();
    skipped_.clear();
}

int RockChoice::See(const FloorView& view)
{
    int broken = 0;
    for (auto it = known_.begin(); it != known_.end();) {
        const bool seen = std::any_of(view.rocks.begin(), view.rocks.end(),
                                      [&](const SeenRock& r) { return r.rock.Get() == it->rock.Get(); });
        // A remembered rock that is merely off screen stays. It goes when its place is in view
        // without it, or when its object no longer exists.
        if (!seen && (view.InView(it->position) || it->rock.Get() == nullptr)) {
            ++broken;
            it = known_.erase(it);
        } else {
            ++it;
        }
    }
    for (const SeenRock& r : view.rocks) {
        const bool known = std::any_of(known_.begin(), known_.end(),
                                       [&](const Known& k) { return k.rock.Get() == r.rock.Get(); });
        if (!known) known_.push_back({r.rock, r.position, r.kind});
    }
    return broken;
}

void RockChoice::Sample(uv::Vec2 player, CompassReading reading, bool seen)
{
    for (Sampled& s : samples_) {
        // Readings less than 0.75 apart share one entry holding the strongest, which keeps the
        // list short while the player stands still. This relies on CompassReading being ordered
        // from weakest to strongest. Given-up places never merge with real readings.
        if (s.signal == seen && (s.at - player).Length() < 0.75f) {
            s.reading = std::max(s.reading, reading);
            return;
        }
    }
    samples_.push_back({player, reading, seen});
}

void RockChoice::Uncracked(const Known& rock)
{
    GiveUp(rock.rock.Get());
    // Added without a check for duplicates, because TooHard counts the entries.
    uncracked_.push_back(rock.kind);
}

void RockChoice::Cracked(const OresRock* kind)
{
    if (!Has(cracked_, kind)) cracked_.push_back(kind);
}

bool RockChoice::TooHard(const OresRock* kind) const
{
    // A single dented rock of the kind outweighs however many failures.
    return !Has(cracked_, kind) && std::count(uncracked_.begin(), uncracked_.end(), kind) >= 2;
}

void RockChoice::Reconsider()
{
    uncracked_.clear();
    skipped_.clear();
}

void RockChoice::GiveUp(const OreController* rock)
{
    if (!Has(skipped_, rock)) skipped_.push_back(rock);
}

CompassReading RockChoice::SignalNear(uv::Vec2 p, float radius, bool& sampled) const
{
    sampled = false;
    CompassReading best = CompassReading::Off;
    for (const Sampled& s : samples_) {
        // Given-up places are passed over, as they tell nothing about the ladder.
        if (!s.signal || (s.at - p).Length() > radius) continue;
        sampled = true;
        best = std::max(best, s.reading);
    }
    return best;
}

const RockChoice::Known* RockChoice::Pick(uv::Vec2 player)
{
    // The second pass runs only if the first found nothing, with the given-up rocks allowed again.
    // It can still fail when no rock is known or all are too hard.
    for (int pass = 0; pass < 2; ++pass) {
        const Known* best = nullptr;
        float bestScore = std::numeric_limits<float>::infinity();
        for (const Known& k : known_) {
            if (TooHard(k.kind) || Has(skipped_, static_cast<const OreController*>(k.rock.Get()))) continue;
            bool sampled = false;
            const CompassReading near = SignalNear(k.position, kNear, sampled);
            // A rock 8 away near a Close reading scores 8 and beats one 2 away near a Far reading,
            // at 12.
            const float score = (k.position - player).Length() + Penalty(near, sampled);
            if (score < bestScore) {
                bestScore = score;
                best = &k;
            }
        }
        if (best != nullptr) return best;
        skipped_.clear();  // every rock was given up once: try them all again
    }
    return nullptr;
}

const RockChoice::Known* RockChoice::Nearest(uv::Vec2 p, float radius) const
{
    const Known* best = nullptr;
    float bestDistance = radius;
    for (const Known& k : known_) {
        const float d = (k.position - p).Length();
        // A rock exactly at `radius` counts. Rocks given up are not left out here, unlike in Pick.
        if (d <= bestDistance && !TooHard(k.kind)) {
            bestDistance = d;
            best = &k;
        }
    }
    return best;
}

std::optional<uv::Vec2> RockChoice::Unseen(uv::Vec2 player, const uv::Tilemap& ground, uv::Vec2 viewHalf) const
{
    // A place counts as seen once it was well inside a view: the edges of the screen are easy to miss.
    const uv::Vec2 seenHalf = viewHalf * 0.8f;
    std::optional<uv::Vec2> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int y = 1; y < ground.Height(); y += 2) {
        for (int x = 1; x < ground.Width(); x += 2) {
            if (!ground.HasTile({x, y})) continue;
            const uv::Vec2 at = ground.CellCenter({x, y});
            const bool seen = std::any_of(samples_.begin(), samples_.end(), [&](const Sampled& s) {
                // A given-up place covers only its close surroundings, while a real reading covers
                // the whole shrunken view around it.
                if (!s.signal) return (s.at - at).Length() < 1.5f;
                return std::fabs(s.at.x - at.x) <= seenHalf.x && std::fabs(s.at.y - at.y) <= seenHalf.y;
            });
            const float d = (at - player).Length();
            if (!seen && d < bestDistance) {
                bestDistance = d;
                best = at;
            }
        }
    }
    return best;
}
