/*
 * Chooses the widget's animation set and direction state, and keeps the choice in a world service
 * that outlives the widget. The signal operations, LadderFound and ClearSignal go through Show,
 * which records the display together with the active scene; CompassDirection records the angle.
 * Awake reads that record back for a replacement widget in the same scene. The direction states
 * belong to the ladder set, so LadderFound has to come before CompassDirection for the heading to
 * be seen.
 */
#include "world/CompassManager.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/PlayerController.h"
#include "world/PlayerUse.h"

UV_REGISTER_COMPONENT(CompassManager);

namespace {
// What the compass of a scene shows, kept while its widget is made again.
struct CompassMemory {
    uv::SceneId scene = -1;
    int display = 0;
    float angle = 0;
};
}  // namespace

void CompassManager::operations(uv::Operations<CompassManager>& ops)
{
    ops.Add("TurnOnCompass", &CompassManager::TurnOnCompass);
    ops.Add("TurnOffCompass", &CompassManager::TurnOffCompass);
    ops.Add("FarSignal", &CompassManager::FarSignal);
    ops.Add("MidSignal", &CompassManager::MidSignal);
    ops.Add("CloseSignal", &CompassManager::CloseSignal);
    ops.Add("LadderFound", &CompassManager::LadderFound);
    ops.Add("ClearSignal", &CompassManager::ClearSignal);
    ops.Add("CompassDirection", &CompassManager::CompassDirection);
}

void CompassManager::Awake()
{
    init();
    if (current() != this) return;
    uv::World& world = GetObject().GetWorld();
    const CompassMemory& memory = world.Service<CompassMemory>();
    // A record from another scene is ignored, so the compass of a new scene starts with its own
    // look.
    if (memory.scene != world.ActiveScene()) return;
    const auto display = static_cast<Display>(memory.display);
    const float angle = memory.angle;
    if (display != Display::None) Show(display);
    // Show must run first, because it installs the set in which the direction state is then
    // played.
    if (display == Display::Ladder) CompassDirection(angle);
}

CompassManager::Display CompassManager::Shown() const
{
    uv::World& world = GetObject().GetWorld();
    const CompassMemory& memory = world.Service<CompassMemory>();
    return memory.scene == world.ActiveScene() ? static_cast<Display>(memory.display) : Display::None;
}

void CompassManager::TurnOnCompass()
{
    // Acts on the player's controller alone; the widget and its remembered display stay unchanged.
    if (PlayerController* pc = PlayerUse::Controller()) pc->AlertLadder(true);
}

void CompassManager::TurnOffCompass()
{
    if (PlayerController* pc = PlayerUse::Controller()) pc->AlertLadder(false);
}

void CompassManager::FarSignal()
{
    Show(Display::Far);
}
void CompassManager::MidSignal()
{
    Show(Display::Mid);
}
void CompassManager::CloseSignal()
{
    Show(Display::Close);
}
void CompassManager::LadderFound()
{
    Show(Display::Ladder);
}

void CompassManager::ClearSignal()
{
    Show(Display::None);
}

void CompassManager::Show(Display display)
{
    uv::World& world = GetObject().GetWorld();
    CompassMemory& memory = world.Service<CompassMemory>();
    // Recorded before the widget is checked, so the choice survives even when there is no widget
    // to show it now.
    memory.scene = world.ActiveScene();
    memory.display = static_cast<int>(display);
    uv::Animator* widget = CompasSignal.Get();
    if (widget == nullptr) return;
    switch (display) {
        case Display::Far: widget->SetAnimationSet(FarSignalAnimator); break;
        case Display::Mid: widget->SetAnimationSet(MidSignalAnimator); break;
        case Display::Close: widget->SetAnimationSet(CloseSignalAnimator); break;
        case Display::Ladder: widget->SetAnimationSet(DirectonLadder); break;
        case Display::None:
            // Without an idle set the widget keeps its last look, though None is what is
            // remembered.
            if (IdleSignalAnimator.asset) widget->SetAnimationSet(IdleSignalAnimator);
            break;
    }
}

const char* CompassManager::DirectionState(float angle, float threshold)
{
    // Straight sectors are 2r wide and diagonal ones 90 - 2r, so r = 22.5 makes all eight 45
    // degrees wide. Then 45 falls between 22.5 and 67.5 and gives up-right. The right sector spans
    // 0, so it is tested at both ends: 10 matches the first line, while 350 passes 337.5 and
    // reaches the last return.
    const float r = threshold;
    if (angle < r) return "CompassFoundRight";
    if (angle < 90 - r) return "CompassFoundUpRight";
    if (angle < 90 + r) return "CompassFoundUp";
    if (angle < 180 - r) return "CompassFoundUpLeft";
    if (angle < 180 + r) return "CompassFoundLeft";
    if (angle < 270 - r) return "CompassFoundDownLeft";
    if (angle < 270 + r) return "CompassFoundDown";
    if (angle < 360 - r) return "CompassFoundDownRight";
    return "CompassFoundRight";
}

void CompassManager::CompassDirection(float angle)
{
    // Turns -90 into 270, which is down. Only one turn is added, so headings must not be below
    // -360.
    if (angle < 0) angle += 360;
    Angle = angle;
    uv::World& world = GetObject().GetWorld();
    world.Service<CompassMemory>().angle = angle;
    if (uv::Animator* widget = CompasSignal.Get()) widget->Play(DirectionState(angle, RotThreshold));
}
