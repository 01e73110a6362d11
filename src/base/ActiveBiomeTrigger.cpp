/*
 * Sends the lift marker to the biome entry the player points at. Update watches the interface
 * focus and passes a newly focused entry to BiomeEntered, which starts the LiftLerp routine. The
 * liftLerp handle is the only sign of a ride under way, so each way a ride can end has to empty or
 * replace it.
 */
#include "base/ActiveBiomeTrigger.h"

#include <algorithm>

#include "base/BiomeSelectionController.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(ActiveBiomeTrigger);

// Climbs to the topmost parent and searches down from there, so member and detector must share
// that root.
ActiveBiomeTrigger* ActiveBiomeTrigger::Of(const uv::Object& member)
{
    const uv::Object* root = &member;
    while (root->Parent() != nullptr) root = root->Parent();
    return root->GetComponentInChildren<ActiveBiomeTrigger>(true);
}

void ActiveBiomeTrigger::BiomeEntered(BiomeSelectionController& biome)
{
    if (biome.GetObject().Tag() != Tags::UIBiomeSelection) return;
    if (!biome.isUnlocked || lastBiome.Get() == &biome) return;
    StopRoutine(liftLerp);
    liftLerp = StartRoutine(LiftLerp(biome.LiftPosition));
    // Set as the ride starts, so entering the same biome again on the way does not restart it.
    lastBiome = &biome;
}

uv::Routine ActiveBiomeTrigger::LiftLerp(uv::Vec2 dest)
{
    // With LiftTimer at 0.5, a marker is a quarter of the way from here to dest when t is 0.125.
    const uv::Vec2 start = LiftAt();
    float t = 0;
    while (t < LiftTimer) {
        PlaceLift(start + (dest - start) * std::clamp(t / LiftTimer, 0.0f, 1.0f));
        co_await uv::NextFrame{};
        t += GetObject().GetWorld().time().deltaTime;
    }
    // The last step in the loop usually falls short of the end, so the marker is put exactly on
    // its stop.
    PlaceLift(dest);
    liftLerp = {};
}

bool ActiveBiomeTrigger::Riding() const
{
    return static_cast<bool>(liftLerp);
}

void ActiveBiomeTrigger::OnDisable()
{
    // Deactivation stops the ride's routine.
    liftLerp = {};
}

uv::Vec2 ActiveBiomeTrigger::LiftAt() const
{
    const uv::Object* lift = Lift.Get();
    if (lift == nullptr) return {};
    if (const auto* rect = lift->GetComponent<uv::RectTransform>()) return rect->anchoredPosition;
    return lift->LocalPosition();
}

void ActiveBiomeTrigger::PlaceLift(uv::Vec2 at)
{
    uv::Object* lift = Lift.Get();
    if (lift == nullptr) return;
    if (auto* rect = lift->GetComponent<uv::RectTransform>()) {
        rect->anchoredPosition = at;
    } else {
        lift->SetLocalPosition(at);
    }
}

void ActiveBiomeTrigger::Update()
{
    uv::Selectable* focused = uv::ui::Focused(GetObject().GetWorld());
    // Only a change of focus counts; a resting focus would otherwise call BiomeEntered every
    // frame.
    if (focused == focused_.Get()) return;
    focused_ = focused;
    if (focused == nullptr) return;
    if (auto* biome = focused->GetObject().GetComponentInParent<BiomeSelectionController>()) BiomeEntered(*biome);
}
