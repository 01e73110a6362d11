#pragma once
// What the mining and combat tests watch: when swings and shots start, and what a tool's hit area
// carries into the things it touches.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physics.h"
#include "player/PlayerAtckArea.h"
#include "player/PlayerController.h"

/// The moments at which actions (swings, shots) started: a new action routine seen after a frame.
struct ActionLog {
    std::vector<double> starts;
    uint64_t last = 0;
    void Sample(const PlayerController& pc, double now)
    {
        if (pc.ActAction && pc.ActAction.id != last) {
            last = pc.ActAction.id;
            starts.push_back(now);
        }
    }
};

/// Counts the entries of a hit area tagged `tag` into it, with the weapon the area carried.
class AreaProbe : public uv::Component {
public:
    std::string tag = "Player/AtckArea";
    std::vector<const Weapon*> weapons;
    void OnTriggerEnter(uv::Collider& other) override
    {
        if (other.Tag() != tag) return;
        const auto* area = other.GetComponent<PlayerAtckArea>();
        weapons.push_back(area != nullptr ? area->weapon.get() : nullptr);
    }
};
