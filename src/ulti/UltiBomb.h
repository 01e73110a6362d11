#pragma once
// A bomb: dropped by the Bombs ability at the player's feet or landed by another bomb's spawn
// balls. After its fuse it does what its Type says: PlayerPosition opens a damage area where it
// lies, MultipleBombs throws four spawn balls onto walkable ground around it (they usually carry
// further bombs), Pool leaves a damaging pool. Whom the damage hurts (Targets) becomes the tag of
// the area or the pool. Then it plays its explosion and removes itself, the area with it.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/animation/animation.h"
#include "platform/animation/feedback.h"
#include "platform/content/enum_names.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

class UltiBomb : public uv::Component {
public:
    enum class BombType : int32_t { PlayerPosition = 0, MultipleBombs = 1, Pool = 2 };
    enum class TargetType : int32_t { Player = 0, Enemies = 1, Ores = 2, General = 3 };

    /// The damage area of PlayerPosition: a circle trigger with BombsDamage.
    uv::TemplateRef AreaPrefab;
    BombType Type = BombType::PlayerPosition;
    TargetType Targets = TargetType::Enemies;
    /// The fuse, seconds.
    float preTime = 0.5f;
    /// The spawn ball of MultipleBombs (its SpawnBall gets the landing point) or the pool of Pool.
    uv::TemplateRef ObjectToSpawn;
    /// Not read: a scattering bomb always throws four.
    int32_t BombsToSpawn = 4;
    /// Extent of the four landing areas and their gap from the bomb.
    uv::Vec2 SpawnRange{2, 2};
    float MinDistance = 0.5f;
    /// Radius and damage given to the area.
    float BombRange = 1;
    int32_t Damage = 1;
    /// Played as the fuse starts, and as the bomb ends (its length decides when the bomb goes).
    uv::Ref<uv::FeedbackPlayer> PreBombFeedback;
    uv::Ref<uv::FeedbackPlayer> ExplodeFeedback;
    uv::Ref<uv::Animator> BombAnims;
    /// The landing points of the last scatter.
    std::array<uv::Vec2, 4> SpawnPos{};
    uv::ObjectRef Areas;

    template <class V>
    void fields(V& v)
    {
        v("AreaPrefab", AreaPrefab);
        v("Type", Type);
        v("Targets", Targets);
        v("preTime", preTime);
        v("ObjectToSpawn", ObjectToSpawn);
        v("BombsToSpawn", BombsToSpawn);
        v("SpawnRange", SpawnRange);
        v("MinDistance", MinDistance);
        v("BombRange", BombRange);
        v("Damage", Damage);
        v("PreBombFeedback", PreBombFeedback);
        v("ExplodeFeedback", ExplodeFeedback);
        v("BombAnims", BombAnims);
    }

    /// The tag of a damage area, or of a pool, that hurts `targets`.
    static std::string_view AreaTag(TargetType targets);
    static std::string_view PoolTag(TargetType targets);

protected:
    void OnEnable() override;

private:
    uv::Routine Fuse();
    uv::Routine Remove();
    void Explode();
    void ScatterBombs();
    void LeavePool();
    bool started_ = false;
};

namespace uv {
template <>
struct EnumNames<UltiBomb::BombType> {
    static constexpr EnumName<UltiBomb::BombType> kNames[] = {{"PlayerPosition", UltiBomb::BombType::PlayerPosition},
                                                              {"MultipleBombs", UltiBomb::BombType::MultipleBombs},
                                                              {"Pool", UltiBomb::BombType::Pool}};
};
template <>
struct EnumNames<UltiBomb::TargetType> {
    static constexpr EnumName<UltiBomb::TargetType> kNames[] = {{"Player", UltiBomb::TargetType::Player},
                                                                {"Enemies", UltiBomb::TargetType::Enemies},
                                                                {"Ores", UltiBomb::TargetType::Ores},
                                                                {"General", UltiBomb::TargetType::General}};
};
}  // namespace uv
