// Fuzz target for animation sets (anim/<name>.json). The input is written into a scratch copy of the
// content folder and loaded the way an Animator's reference loads it; a set that loads is played on
// an object with a sprite renderer: every state by name, every parameter set, frames advanced by
// ordinary, long and zero steps. Any outcome but a played set or a ContentError is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "../support/scratch_content.h"
#include "platform/animation/animation.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/render/render.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uv::log::Capture quiet;
    uv::fuzz::WriteContent("anim/fuzz/Input.json", std::string_view(reinterpret_cast<const char*>(data), size));
    std::shared_ptr<uv::AnimationSet> set;
    try {
        set = uv::AnimationSet::Load("anim/fuzz/Input");
    } catch (const uv::ContentError&) {
        uv::resources::Clear();
        return 0;
    }
    {
        uv::World world;
        uv::Object* o = world.CreateObject("Animated");
        o->AddComponent<uv::SpriteRenderer>();
        auto* animator = o->AddComponent<uv::Animator>();
        animator->SetAnimationSet(set);
        world.Step(1.0f / 60.0f);
        for (const auto& p : set->parameters) {
            animator->SetBool(p.name, true);
            animator->SetInteger(p.name, 3);
            animator->Advance(1.0f / 30.0f);
        }
        for (const auto& s : set->states) {
            animator->Play(s.name, true);
            animator->Advance(0.0f);
            animator->Advance(1.0f / 60.0f);
            (void)animator->CurrentFrame();
            (void)animator->NormalizedTime();
            animator->PlayAt(s.name, 0.75f);
            animator->Advance(10.0f);
        }
        animator->speed = -1;
        animator->Advance(1.0f);
        animator->speed = 1e6f;
        animator->Advance(1.0f);
        (void)animator->CurrentStateLength();
        world.Step(1.0f / 60.0f);
    }
    uv::resources::Clear();
    return 0;
}
