/*
 * Moves its object by an input action and keeps the animation in step. Awake finds the action,
 * OnEnable and OnDisable switch it, and FixedUpdate reads it, moves the object and then sets the
 * animator and the sprite.
 */
#include "demo/DemoMover.h"

#include <cmath>

#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

UV_REGISTER_COMPONENT(DemoMover);

void DemoMover::Awake()
{
    asset_ = uv::input::ActionAsset::Load(GetObject().GetWorld(), actions);
    move_ = asset_->FindAction("Demo/Move", true);
}

void DemoMover::OnEnable()
{
    if (move_ != nullptr) move_->Enable();
}

void DemoMover::OnDisable()
{
    if (move_ != nullptr) move_->Disable();
}

void DemoMover::FixedUpdate()
{
    input_ = move_ != nullptr ? move_->ReadValue<uv::Vec2>() : uv::Vec2{};
    // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71), while a half-pushed
    // stick keeps its shorter length.
    if (input_.Length() > 1) input_ = input_.Normalized();
    const float dt = GetObject().GetWorld().time().fixedDeltaTime;
    uv::Vec2 step = input_ * (speed * dt);
    if (auto* body = GetComponent<uv::Rigidbody>()) {
        body->MovePosition(GetObject().Position() + step);
    } else {
        GetObject().SetPosition(GetObject().Position() + step);
    }
    const bool walking = input_.Length() > 0.1f;
    if (auto* anim = GetComponent<uv::Animator>()) {
        anim->SetBool("IsWalking", walking);
        // Facing is written only while walking, so a standing figure keeps its last direction.
        // Equal parts count as vertical: (0.7, 0.7) gives 1.
        if (walking) {
            // 0 down, 1 up, 2 sideways (the sprite is flipped for the left).
            int facing = std::fabs(input_.x) > std::fabs(input_.y) ? 2 : (input_.y > 0 ? 1 : 0);
            anim->SetInteger("Facing", facing);
        }
    }
    // Small sideways input leaves the flip alone, so the sprite does not flicker when walking
    // nearly straight up or down.
    if (auto* sprite = GetComponent<uv::SpriteRenderer>(); sprite != nullptr && std::fabs(input_.x) > 0.1f) {
        sprite->flipX = input_.x < 0;
    }
}
