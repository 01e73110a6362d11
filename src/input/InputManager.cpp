/*
 * Wires the player's input together: it owns the action mapping, the interface navigator and the
 * scheme tracker, and records whether movement last came from the action map or the on-screen
 * joystick. init builds all of this and adds the listeners; before it has run, Update does
 * nothing. Each frame Update compares the pad count, lets the tracker settle the scheme and
 * applies it to the touch controls. OnDestroy takes the listeners off again.
 */
#include "input/InputManager.h"

#include <exception>

#include "flow/GameManager.h"
#include "flow/Settings.h"
#include "input/ScreenNotice.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

UV_REGISTER_COMPONENT(InputManager);

// The game manager adds the input manager to its own object, in its place among the services.
[[maybe_unused]] static const bool g_inputManagerService = GameManager::RegisterService(
    GameManager::Service::InputManager, "InputManager",
    [](GameManager&, uv::Object& o) { o.AddComponent<InputManager>()->init(); });

void InputManager::Awake()
{
    // Placed in content the manager sets itself up; the game manager calls init itself when it adds
    // the component in code, and a second init does nothing.
    init();
}

void InputManager::init()
{
    SingletonManager<InputManager>::init();
    // Stops a second instance, which the base has just sent for destruction, and a repeated call
    // on the current one, which would add each listener twice.
    if (current() != this || PlayerInput) return;
    PlayerInput = std::make_unique<InputMapping>(GetObject().GetWorld());
    Navigator = std::make_unique<UINavigator>(GetObject().GetWorld(), *PlayerInput);
    IsTouch = true;
    source_ = MovementSource::Actions;

    uv::World& world = GetObject().GetWorld();
    Schemes = std::make_unique<ControlSchemeTracker>(world);
    Schemes->MouseCountsAsTouch = [this](uv::Vec2 point) {
        // Window points from the bottom-left; the interface's pixels from the top-left.
        const float height = static_cast<float>(uv::render::ScreenSize().h);
        // At height 1080 the bottom row, y 0, becomes 1079 and the top row, y 1079, becomes 0.
        return touchControls_.Covers({point.x, height - 1 - point.y});
    };
    // Counted now so that pads already plugged in at start raise no notice in the first Update.
    pads_ = uv::input::GamepadCount(world);
    ReadTouchSettings();
    settingsId_ = Settings::Changed().Add([this](Setting s) {
        if (s == Setting::TouchControlsSize || s == Setting::TouchControlsOpacity) ReadTouchSettings();
    });
    // After the interface took this frame's pointers (a menu closed by a tap makes the controls
    // again) and before it draws.
    uv::Ref<InputManager> self(this);
    // OnDestroy does not remove this system, so it holds a Ref, which reads as null once the
    // manager is destroyed, instead of a bare this.
    world.AddSystem(uv::Phase::UI, [self](uv::World&) {
        if (InputManager* manager = self.Get()) manager->ApplyTouchControls();
    });

    uv::input::Action& move = PlayerInput->Player().Movement();
    auto fn = [this](const uv::input::CallbackContext& c) { OnMovementInput(c); };
    startedId_ = move.started.Add(fn);
    performedId_ = move.performed.Add(fn);
    canceledId_ = move.canceled.Add(fn);
}

void InputManager::OnMovementInput(const uv::input::CallbackContext& context)
{
    // Callbacks without a control come from the action being disabled, not from the player.
    if (context.control.empty()) return;
    source_ = MovementSource::Actions;
}

void InputManager::ReportTouchMove(uv::Vec2 value)
{
    // The source stays TouchJoystick until the action map reports a real control or the touch
    // controls are hidden.
    source_ = MovementSource::TouchJoystick;
    lastTouchMove_ = value;
    OnTouchMove.Invoke(value);
}

uv::Event<>& InputManager::GamepadConnected()
{
    // Shared by all instances and built on first use, so listeners can be added before a manager
    // exists and stay when it is replaced.
    static uv::Event<> event;
    return event;
}

uv::Event<>& InputManager::GamepadDisconnected()
{
    static uv::Event<> event;
    return event;
}

void InputManager::NoteOnScreenWrite(uv::World& world)
{
    // There is one current manager per process but possibly several worlds; a time from another
    // world's clock would mean nothing to this tracker.
    InputManager* manager = current();
    if (manager != nullptr && manager->Schemes && &manager->GetObject().GetWorld() == &world)
        manager->Schemes->NoteOnScreenWrite(world.time().unscaledTime);
}

void InputManager::ReadTouchSettings()
{
    touchSize_ = Settings::Get(Setting::TouchControlsSize);
    touchOpacity_ = Settings::Get(Setting::TouchControlsOpacity);
}

void InputManager::Update()
{
    if (Navigator) Navigator->Update();
    if (!Schemes) return;
    // Pads come first: when the last one is unplugged the tracker falls back to the device's
    // scheme, and the touch controls can follow in the same frame.
    WatchGamepads();
    Schemes->Update();
    ApplyTouchControls();
}

void InputManager::ApplyTouchControls()
{
    if (!Schemes) return;
    if (touchControls_.Apply(Schemes->Current() == ControlScheme::Touch, touchSize_, touchOpacity_)) {
        // The joystick let go of its finger as it was hidden: movement is the action map's again.
        source_ = MovementSource::Actions;
        lastTouchMove_ = {};
    }
}

void InputManager::WatchGamepads()
{
    const int pads = uv::input::GamepadCount(GetObject().GetWorld());
    if (pads == pads_) return;
    const bool plugged = pads > pads_;
    // Stored before anything is notified, so one change is reported once. Going from 2 pads to 1
    // is an unplug with one left, and the tracker then keeps the gamepad scheme.
    pads_ = pads;
    ShowGamepadNotice(plugged);
    if (plugged) {
        GamepadConnected().Invoke();
    } else {
        // The tracker is told before the event is raised, so listeners already see the scheme that
        // applies without the pad.
        Schemes->OnGamepadUnplugged(pads);
        GamepadDisconnected().Invoke();
    }
}

ScreenNotice* InputManager::Notice() const
{
    uv::Object* canvas = notice_.Get();
    return canvas != nullptr && !canvas->IsDestroying() ? canvas->GetComponent<ScreenNotice>() : nullptr;
}

void InputManager::ShowGamepadNotice(bool plugged)
{
    const std::string key = plugged ? kGamepadConnected : kGamepadDisconnected;
    if (ScreenNotice* notice = NoticeCanvas(key)) notice->ShowKey(key);
}

void InputManager::ShowNotice(const std::string& text)
{
    if (ScreenNotice* notice = NoticeCanvas(text)) notice->Show(text);
}

// Finds the notice canvas or spawns it on first need; a later notice reuses the one still alive.
// The text serves only the log line of a failed spawn.
ScreenNotice* InputManager::NoticeCanvas(const std::string& text)
{
    ScreenNotice* notice = Notice();
    if (notice == nullptr) {
        uv::Object* canvas = nullptr;
        try {
            canvas = uv::ui::SpawnCanvas(ScreenNotice::kCanvas);
        } catch (const std::exception& e) {
            uv::log::Error(std::string("InputManager: cannot show \"") + text + "\": " + e.what());
            return nullptr;
        }
        // Keeps the canvas through a scene change, so OnDestroy has to destroy it explicitly.
        GetObject().GetWorld().MarkPersistent(canvas);
        notice_ = canvas;
        notice = canvas->GetComponent<ScreenNotice>();
        if (notice == nullptr) {
            uv::log::Error(std::string("InputManager: canvas ") + ScreenNotice::kCanvas + " has no ScreenNotice");
            return nullptr;
        }
    }
    return notice;
}

void InputManager::OnDestroy()
{
    // The settings event is static and outlives this object, so a listener left behind would call
    // into freed memory. The id is unset on an instance that never got through init.
    if (settingsId_) Settings::Changed().Remove(settingsId_);
    if (uv::Object* canvas = notice_.Get(); canvas != nullptr && !canvas->IsDestroying())
        GetObject().GetWorld().Destroy(canvas);
    Schemes.reset();
    // The navigator was built on a reference to the mapping, so it goes before PlayerInput.
    Navigator.reset();
    // The movement callbacks capture this and have to come off while the mapping still has its
    // actions.
    if (PlayerInput && PlayerInput->asset() != nullptr) {
        uv::input::Action& move = PlayerInput->Player().Movement();
        move.started.Remove(startedId_);
        move.performed.Remove(performedId_);
        move.canceled.Remove(canceledId_);
    }
    PlayerInput.reset();
}
