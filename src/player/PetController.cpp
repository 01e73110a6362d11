/*
 * Steers the pet by handing its navigation agent the player's position each frame while isChasing
 * is set. The trigger callbacks flip that flag together with the agent's stop or resume and the
 * matching animation. Update also measures the gap and, when it is too wide, moves the pet itself
 * and ends in the same Halt as a normal arrival.
 */
#include "player/PetController.h"

#include <limits>

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "player/PlayerManager.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(PetController);

void PetController::operations(uv::Operations<PetController>& ops)
{
    ops.Add("UpdatePet", &PetController::UpdatePet);
}

void PetController::Awake()
{
    // Carried by the player's template, the pet would be dragged along with the player; it walks
    // on its own instead, from where it was placed.
    if (GetObject().Parent() != nullptr) GetObject().SetParent(nullptr, true);
}

void PetController::OnEnable()
{
    // Looked up again at each activation; without a player manager the earlier reference stays,
    // and while it is empty Update does nothing.
    if (const PlayerManager* pm = PlayerManager::current()) Player = &pm->GetObject();
    if (uv::NavAgent* a = agent.Get(); a != nullptr && Player) a->SetDestination(Player->Position());
    isChasing = true;
}

void PetController::UpdatePet()
{
    const PlayerManager* pm = PlayerManager::current();
    uv::Animator* anim = PetAnim.Get();
    if (pm == nullptr || anim == nullptr || pm->ActPet() == nullptr) return;
    anim->SetAnimationSet(pm->ActPet()->Animations);
}

void PetController::Play(const char* state)
{
    // Without an animation set the request is dropped, not kept for later; UpdatePet is what
    // supplies the set here.
    if (uv::Animator* anim = PetAnim.Get(); anim != nullptr && anim->GetAnimationSet() != nullptr) anim->Play(state);
}

void PetController::Halt()
{
    if (uv::NavAgent* a = agent.Get()) {
        a->Stop();
        a->SetDestination({std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()});
        a->ResetPath();
    }
    // Stopping the agent is not enough: with the flag still set, the next Update would give it a
    // new destination.
    isChasing = false;
    Play("Pet_Idle");
}

void PetController::OnTriggerEnter(uv::Collider& other)
{
    if (!other.CompareTag(Tags::PlayerHitBox)) return;
    Halt();
}

void PetController::OnTriggerExit(uv::Collider& other)
{
    if (!other.CompareTag(Tags::PlayerHitBox)) return;
    if (uv::NavAgent* a = agent.Get()) {
        a->Resume();
        if (Player) a->SetDestination(Player->Position());
    }
    isChasing = true;
    Play("Pet_Move");
}

void PetController::Update()
{
    const uv::Object* player = Player.Get();
    if (player == nullptr) return;
    uv::Object& pet = GetObject();
    if (isChasing) {
        if (uv::NavAgent* a = agent.Get()) a->SetDestination(player->Position());
    }
    const uv::Vec2 scale = pet.LocalScale();
    const float facing = player->Position().x < pet.Position().x ? -1.0f : 1.0f;
    // The x scale becomes exactly 1 or -1, whatever its size was. A player at x 3 and a pet at x 5
    // give -1; equal positions give 1.
    if (scale.x != facing) pet.SetLocalScale({facing, scale.y});
    DistancePlayer = (player->Position() - pet.Position()).Length();
    // The limit itself is still allowed: with MaxDistance 12, a gap of 12.0 walks on and 12.1
    // jumps.
    if (DistancePlayer > static_cast<float>(MaxDistance)) {
        pet.SetPosition(player->Position());
        if (auto* body = pet.GetComponent<uv::Rigidbody>()) body->MovePosition(player->Position());
        // After the jump the pet stays halted until OnTriggerExit resumes the agent and sets
        // isChasing.
        Halt();
    }
}
