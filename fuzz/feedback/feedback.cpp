// Fuzz target for feedback effects and their presets (feedback/<name>.json). The input is written
// into a scratch copy of the content folder and loaded as the game loads it. A feedback that loads
// is played to its end on an object (and with each shipped preset laid over it); a preset that
// loads is laid over each shipped demo feedback that takes it. Any outcome but that or a
// ContentError is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "../support/scratch_content.h"
#include "platform/animation/feedback.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/render/render.h"

namespace {

void Play(const std::shared_ptr<uv::Feedback>& feedback, const std::shared_ptr<uv::FeedbackPreset>& preset)
{
    uv::World world;
    uv::Object* o = world.CreateObject("Target");
    o->AddComponent<uv::SpriteRenderer>();
    auto* player = o->AddComponent<uv::FeedbackPlayer>();
    player->SetFeedback(uv::AssetRef<uv::Feedback>{feedback});
    player->Initialization();
    if (preset && player->CanApplyPreset(*preset)) {
        try {
            player->ApplyPreset(*preset);
        } catch (const uv::ContentError&) {
        }
    }
    player->PlayFeedbacks();
    for (int i = 0; i < 8 && player->IsPlaying(); ++i) {
        player->Advance(0.05f);
        world.Step(1.0f / 60.0f);
    }
    player->Advance(100.0f);
    player->PlayFeedbacks();
    player->Advance(0.01f);
    player->StopFeedbacks();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uv::log::Capture quiet;
    uv::fuzz::WriteContent("feedback/fuzz/Input.json", std::string_view(reinterpret_cast<const char*>(data), size));
    std::shared_ptr<uv::Asset> asset;
    try {
        asset = uv::resources::LoadAsset("feedback/fuzz/Input");
    } catch (const uv::ContentError&) {
        uv::resources::Clear();
        return 0;
    }
    const char* presets[] = {"feedback/demo/presets/Soft", "feedback/demo/presets/Strong"};
    if (auto feedback = std::dynamic_pointer_cast<uv::Feedback>(asset)) {
        (void)feedback->TotalDuration();
        Play(feedback, nullptr);
        for (const char* p : presets) Play(feedback, uv::FeedbackPreset::Load(p));
    } else if (auto preset = std::dynamic_pointer_cast<uv::FeedbackPreset>(asset)) {
        Play(uv::Feedback::Load("feedback/demo/Pulse"), preset);
    }
    uv::resources::Clear();
    return 0;
}
