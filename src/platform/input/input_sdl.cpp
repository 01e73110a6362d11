// SDL events into the input devices: keyboard, mouse, game controllers (SDL's mapping database
// plus content/input/gamecontrollerdb.txt), other joysticks, touch and pen.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/content/packaged.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace uv::input {
namespace {

using detail::Layout;
using detail::PadSource;

/// SDL scancode to key, for the keys the game knows.
const std::vector<int>& ScancodeToKey()
{
    // Built once, on the first call. Scancodes outside the game's key list keep -1, which
    // FeedSdlEvent treats as "not a key".
    static const std::vector<int> table = [] {
        std::vector<int> t(SDL_NUM_SCANCODES, -1);
        int k = 0;
// Numbers the keys by their place in UV_INPUT_KEYS: the first entry gets 0, the third gets 2.
// FeedSdlEvent casts that number to Key, so the list order has to agree with the values of Key.
#define UV_INPUT_KEY_SCANCODE(e, name, sdl) t[SDL_SCANCODE_##sdl] = k++;
        UV_INPUT_KEYS(UV_INPUT_KEY_SCANCODE)
#undef UV_INPUT_KEY_SCANCODE
        return t;
    }();
    return table;
}

/// Window height in points, or 0 when the window is unknown (no flip then).
int WindowHeight(Uint32 windowId)
{
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (w == nullptr) return 0;
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    return height;
}

Vec2 ScreenPoint(Uint32 windowId, int x, int y)
{
    int h = WindowHeight(windowId);
    // SDL counts y down from the top edge, while the input devices get y counted up from the
    // bottom. In a window 600 high, y 0 becomes 599 and y 599 becomes 0.
    return {static_cast<float>(x), static_cast<float>(h > 0 ? h - 1 - y : y)};
}

/// SDL2 has no pen events: a tablet shows up as a touch device named like a pen or stylus.
bool IsPenDevice(SDL_TouchID id)
{
    // Finger events arrive many times a second, so the name search runs once per touch id and its
    // answer, yes or no, is kept until the program ends.
    static std::map<SDL_TouchID, bool> cache;
    auto it = cache.find(id);
    if (it != cache.end()) return it->second;
    bool pen = false;
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        if (SDL_GetTouchDevice(i) != id) continue;
        const char* name = SDL_GetTouchName(i);
        // A std::string must not be built from a null pointer, which SDL can return as the name.
        std::string lower = name != nullptr ? name : "";
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char in a non-ASCII name can have.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        pen = lower.find("pen") != std::string::npos || lower.find("stylus") != std::string::npos;
    }
    cache[id] = pen;
    return pen;
}

int PadButton(Uint8 b)
{
    // SDL names the face buttons after their labels, the game after their position. Buttons
    // without a counterpart here, such as the guide button, give -1 and the caller drops them.
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(GamepadButton::South);
    case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(GamepadButton::East);
    case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(GamepadButton::West);
    case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(GamepadButton::North);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return static_cast<int>(GamepadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return static_cast<int>(GamepadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(GamepadButton::Start);
    case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(GamepadButton::Select);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return static_cast<int>(GamepadButton::LeftStickPress);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return static_cast<int>(GamepadButton::RightStickPress);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(GamepadButton::DpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(GamepadButton::DpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(GamepadButton::DpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(GamepadButton::DpadRight);
    default: return -1;
    }
}

// Sint16 reaches one step further down than up, so -32768 / 32767 would fall just below -1. The
// max keeps the result within -1 to 1.
float Axis(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }

void OpenController(World& world, int deviceIndex)
{
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (gc == nullptr) {
        log::Warn(std::string("input: cannot open game controller: ") + SDL_GetError());
        return;
    }
    // A device index shifts when pads come and go. The instance id stays the same while the pad is
    // connected, and later events name the pad by it.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    const char* name = SDL_GameControllerName(gc);
    // The deleter closes the controller when the last copy of the handle goes, so whoever holds
    // the handle keeps the pad open.
    std::shared_ptr<void> handle(gc, [](void* p) { SDL_GameControllerClose(static_cast<SDL_GameController*>(p)); });
    detail::QueuePadPlug(world, Layout::Gamepad, PadSource::Sdl, id, name != nullptr ? name : "Gamepad", std::move(handle));
}

void OpenJoystick(World& world, int deviceIndex)
{
    // SDL announces a mapped controller as a joystick as well. Without this test one pad would be
    // queued twice, once in each layout.
    if (SDL_IsGameController(deviceIndex)) return;  // handled as a gamepad
    SDL_Joystick* js = SDL_JoystickOpen(deviceIndex);
    if (js == nullptr) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(js);
    const char* name = SDL_JoystickName(js);
    std::shared_ptr<void> handle(js, [](void* p) { SDL_JoystickClose(static_cast<SDL_Joystick*>(p)); });
    detail::QueuePadPlug(world, Layout::Joystick, PadSource::Sdl, id, name != nullptr ? name : "Joystick", std::move(handle));
}

/// A world made while SDL already runs finds the pads plugged in before it (SDL announces each
/// pad only once).
void OpenAttached(World& world)
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    // These are device indices from 0 up, as both open functions expect, not instance ids.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) OpenController(world, i);
        else OpenJoystick(world, i);
    }
}

}  // namespace

void InitSdlGamepads()
{
    // The subsystem is started only when it is not running yet. If it already runs, the event
    // states and the mappings below are still set.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::Warn(std::string("input: no game controller support: ") + SDL_GetError());
        return;
    }
    SDL_GameControllerEventState(SDL_ENABLE);
    SDL_JoystickEventState(SDL_ENABLE);
    // SDL forgets added mappings when its controller support stops, so they are added on every call.
    auto file = packaged::Resolve("input/gamecontrollerdb.txt");
    // The mapping file is optional: without it the function ends quietly and SDL's built-in
    // mappings stay in use.
    if (!file || !packaged::Exists("input/gamecontrollerdb.txt")) return;
    int n = SDL_GameControllerAddMappingsFromFile(file->string().c_str());
    // SDL returns the number of mappings it added, or -1 on failure. A failure is only logged, and
    // controllers keep working with the mappings already known.
    if (n < 0) log::Warn("input: input/gamecontrollerdb.txt: " + std::string(SDL_GetError()));
    else log::Info("input: " + std::to_string(n) + " game controller mappings from input/gamecontrollerdb.txt");
}

void FeedSdlEvent(World& world, const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // The system repeats key-down events while a key is held. Dropping them leaves one press
        // and one release for each stroke.
        if (e.key.repeat != 0) return;
        auto sc = static_cast<size_t>(e.key.keysym.scancode);
        const auto& table = ScancodeToKey();
        // The size test guards the array access, and the sign test skips scancodes that have no
        // game key.
        if (sc < table.size() && table[sc] >= 0) InjectKey(world, static_cast<Key>(table[sc]), e.type == SDL_KEYDOWN);
        return;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the touchscreen reports it
        InjectMouseMove(world, ScreenPoint(e.motion.windowID, e.motion.x, e.motion.y));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL also makes mouse clicks out of touches. The finger events below deliver those
        // already, so taking both would count a tap twice.
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        MouseButton b;
        switch (e.button.button) {
        case SDL_BUTTON_LEFT: b = MouseButton::Left; break;
        case SDL_BUTTON_RIGHT: b = MouseButton::Right; break;
        case SDL_BUTTON_MIDDLE: b = MouseButton::Middle; break;
        case SDL_BUTTON_X1: b = MouseButton::Back; break;
        case SDL_BUTTON_X2: b = MouseButton::Forward; break;
        default: return;
        }
        // The pointer is moved first, so that the press or release takes place at the event's own
        // position even if no motion event came before it.
        InjectMouseMove(world, ScreenPoint(e.button.windowID, e.button.x, e.button.y));
        InjectMouseButton(world, b, e.type == SDL_MOUSEBUTTONDOWN);
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        // A flipped direction means the system has reversed the scroll values. Multiplying by -1
        // undoes that, so a preciseY of -1.5 is injected as 1.5.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        InjectScroll(world, Vec2{e.wheel.preciseX, e.wheel.preciseY} * flip);
        return;
    }
    // For an added device `which` is a device index. In the removal, button and axis events it is
    // the instance id that OpenController queued.
    case SDL_CONTROLLERDEVICEADDED: OpenController(world, e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED:
        detail::QueuePadUnplug(world, Layout::Gamepad, PadSource::Sdl, e.cdevice.which);
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int b = PadButton(e.cbutton.button);
        if (b >= 0) {
            detail::QueuePadButton(world, Layout::Gamepad, PadSource::Sdl, e.cbutton.which, b,
                                   e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        return;
    }
    case SDL_CONTROLLERAXISMOTION: {
        float v = Axis(e.caxis.value);
        int axis = -1;
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: axis = 0; break;
        // SDL's stick y grows downwards, so it is negated to make up positive: a raw -32768 is
        // first clamped to -1 and then becomes 1. Triggers are not negated and run from 0 to 1.
        case SDL_CONTROLLER_AXIS_LEFTY: axis = 1; v = -v; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: axis = 2; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: axis = 3; v = -v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: axis = 4; break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: axis = 5; break;
        default: return;
        }
        detail::QueuePadAxis(world, Layout::Gamepad, PadSource::Sdl, e.caxis.which, axis, v);
        return;
    }
    case SDL_JOYDEVICEADDED: OpenJoystick(world, e.jdevice.which); return;
    case SDL_JOYDEVICEREMOVED:
        // SDL raises this for mapped controllers too, with the same instance id as their own
        // removal event. The layout passed here tells the two apart.
        detail::QueuePadUnplug(world, Layout::Joystick, PadSource::Sdl, e.jdevice.which);
        return;
    case SDL_JOYAXISMOTION:
        // Only the first two axes of a plain joystick are used, as x and y, with y negated as for
        // the gamepad sticks. Further axes are ignored because SDL has no mapping that says what
        // they are.
        if (e.jaxis.axis < 2) {
            float v = Axis(e.jaxis.value);
            detail::QueuePadAxis(world, Layout::Joystick, PadSource::Sdl, e.jaxis.which, e.jaxis.axis,
                                 e.jaxis.axis == 1 ? -v : v);
        }
        return;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        // Without a mapping the raw button number is passed on unchanged.
        detail::QueuePadButton(world, Layout::Joystick, PadSource::Sdl, e.jbutton.which, e.jbutton.button,
                               e.type == SDL_JOYBUTTONDOWN);
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        SDL_Window* w = SDL_GetWindowFromID(e.tfinger.windowID);
        // With an unknown window the size stays 1 by 1, so the position remains in the 0 to 1
        // range SDL reports.
        int width = 1, height = 1;
        if (w != nullptr) SDL_GetWindowSize(w, &width, &height);
        // Finger positions are fractions of the window with y from the top. In an 800 by 600
        // window, (0.25, 0.25) becomes (200, 450).
        Vec2 p{e.tfinger.x * static_cast<float>(width), (1.0f - e.tfinger.y) * static_cast<float>(height)};
        bool down = e.type != SDL_FINGERUP;
        // A pen that is down gets a pressure of at least 0.01, even if the device reports 0, so
        // pressure 0 is sent only when it lifts.
        if (IsPenDevice(e.tfinger.touchId)) InjectPen(world, down, p, down ? std::max(e.tfinger.pressure, 0.01f) : 0.0f);
        else InjectTouch(world, e.tfinger.fingerId, down, p);
        return;
    }
    default: return;
    }
}

UV_WORLD_INSTALLER(OpenAttached);

}  // namespace uv::input
