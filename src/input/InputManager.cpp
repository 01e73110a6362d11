#include "input/InputManager.h"

#include "flow/GameManager.h"

#include "platform/content/registry.h"
#include "platform/core/world.h"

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
    if (current() != this || PlayerInput) return;
    PlayerInput = std::make_unique<InputMapping>(GetObject().GetWorld());
    Navigator = std::make_unique<UINavigator>(GetObject().GetWorld(), *PlayerInput);
    IsTouch = true;
    source_ = MovementSource::Actions;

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
    source_ = MovementSource::TouchJoystick;
    lastTouchMove_ = value;
    OnTouchMove.Invoke(value);
}

void InputManager::Update()
{
    if (Navigator) Navigator->Update();
}

void InputManager::OnDestroy()
{
    Navigator.reset();
    if (PlayerInput && PlayerInput->asset() != nullptr) {
        uv::input::Action& move = PlayerInput->Player().Movement();
        move.started.Remove(startedId_);
        move.performed.Remove(performedId_);
        move.canceled.Remove(canceledId_);
    }
    PlayerInput.reset();
}
