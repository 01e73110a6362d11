#pragma once
// The compass widget: how far the hidden ladder is (far, middle and close signals, each an
// animation set of the widget) and, once the ladder is found, which way it lies (eight direction
// states of the DirectonLadder set). Turning it on or off shows or hides the player's ladder alert.
//
// The widget lives on the joystick canvas, which is made again each time that canvas comes back
// (after the pause or the inventory): a new compass of the same scene shows what the last one
// showed.
#include <string>

#include "flow/SingletonManager.h"
#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/handle.h"

class CompassManager : public SingletonManager<CompassManager> {
public:
    uv::Ref<uv::Animator> CompasSignal;
    uv::AssetRef<uv::AnimationSet> FarSignalAnimator;
    uv::AssetRef<uv::AnimationSet> MidSignalAnimator;
    uv::AssetRef<uv::AnimationSet> CloseSignalAnimator;
    uv::AssetRef<uv::AnimationSet> DirectonLadder;
    /// The widget's resting look, shown when a new floor is entered and nothing is heard yet.
    uv::AssetRef<uv::AnimationSet> IdleSignalAnimator;
    /// Degrees: half the width of each straight sector.
    float RotThreshold = 22.5f;
    /// The last heading, degrees from 0 to 360.
    float Angle = 0;

    template <class V>
    void fields(V& v)
    {
        v("CompasSignal", CompasSignal);
        v("FarSignalAnimator", FarSignalAnimator);
        v("MidSignalAnimator", MidSignalAnimator);
        v("CloseSignalAnimator", CloseSignalAnimator);
        v("DirectonLadder", DirectonLadder);
        v("IdleSignalAnimator", IdleSignalAnimator);
        v("RotThreshold", RotThreshold);
        v("Angle", Angle);
    }
    static void operations(uv::Operations<CompassManager>& ops);

    /// What the widget shows: nothing yet, one of the three signals, or the ladder's direction.
    enum class Display { None, Far, Mid, Close, Ladder };
    Display Shown() const;

    /// Show or hide the player's ladder alert.
    void TurnOnCompass();
    void TurnOffCompass();
    /// Give the widget the far, middle or close signal.
    void FarSignal();
    void MidSignal();
    void CloseSignal();
    /// Give the widget the ladder-direction display.
    void LadderFound();
    /// Back to the resting look: a floor just entered has told nothing of its ladder yet.
    void ClearSignal();
    /// Plays the direction state of a heading in degrees (counter-clockwise from the right;
    /// negative headings count from 360).
    void CompassDirection(float angle);
    /// The direction state of a heading already in 0..360 for sectors of half-width `threshold`.
    static const char* DirectionState(float angle, float threshold);

protected:
    void Awake() override;

private:
    void Show(Display display);
};
