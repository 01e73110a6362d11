#include "app/Game.h"

#include "app/CrashReport.h"
#include "app/InputAssetCheck.h"
#include "app/InputScript.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bot/AutoplayBot.h"
#include "flow/PendingNotice.h"
#include "input/InputManager.h"
#include "monkey/Monkey.h"
#include "platform/audio/audio.h"
#include "platform/content/content_error.h"
#include "platform/content/files.h"
#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/window.h"
#include "platform/ui/ui.h"
#include "player/PlayerManager.h"
#include "save/DataFolderLock.h"
#include "save/SaveWriter.h"

namespace {
/// Set by SIGTERM or SIGINT in a headless run (a window run hears them as SDL's quit event).
volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void RequestStop(int)
{
    g_stopRequested = 1;
}

/// Nothing the player earned is lost by leaving the game: what happened since the last save is
/// saved on the way out.
void SaveOnLeaving()
{
    PlayerManager::SaveBeforeLeaving();
    Corvanel::Save::SaveWriter::Shared().Flush();  // on the disk before the game may be ended
}

/// The bot prints its summary when the run ends, whichever way the loop stops.
void FinishAutoplay(uv::World& world)
{
    for (AutoplayBot* bot : world.FindAll<AutoplayBot>(true)) bot->Finish();
}

/// The monkey's summary when the run ends; 1 when it saw a breach.
int FinishMonkey(uv::World& world)
{
    int code = 0;
    for (Monkey* monkey : world.FindAll<Monkey>(true)) {
        monkey->Finish();
        code = std::max(code, monkey->ExitCode());
    }
    return code;
}

/// The --scene part of a suggested command line ("" for the start scene).
std::string SceneArgument(const std::string& scene)
{
    return scene.empty() ? std::string() : "--scene " + scene + " ";
}
}  // namespace

Game::Game(const Options& options) : options_(options) {}

Game::~Game()
{
    world_.reset();
    uv::resources::Clear();
}

bool Game::LoadStartScene(uv::World& world, const std::string& nameOrIndex, std::string& error)
{
    try {
        const auto& index = uv::resources::SceneIndex();
        std::string name = nameOrIndex.empty() ? uv::resources::StartScene() : nameOrIndex;
        int buildIndex = -1;
        int n = 0;
        const char* end = nameOrIndex.data() + nameOrIndex.size();
        if (!nameOrIndex.empty()) {
            if (auto [p, ec] = std::from_chars(nameOrIndex.data(), end, n); ec == std::errc() && p == end) buildIndex = n;
        }
        if (buildIndex >= 0) {
            if (buildIndex >= static_cast<int>(index.size()) || index[static_cast<size_t>(buildIndex)].empty()) {
                error = "no scene at build index " + std::to_string(buildIndex);
                return false;
            }
            name = index[static_cast<size_t>(buildIndex)];
        } else {
            if (name.empty()) {
                error = "no scene to start in: scenes/index.json lists none";
                return false;
            }
            for (size_t i = 0; i < index.size(); ++i) {
                if (index[i] == name) buildIndex = static_cast<int>(i);
            }
            if (buildIndex < 0) {
                std::string known;
                for (const auto& s : index) {
                    if (!s.empty()) known += (known.empty() ? "" : ", ") + s;
                }
                error = "unknown scene '" + name + "' (scenes: " + known + ")";
                return false;
            }
        }
        uv::SceneId id = world.CreateScene(name, buildIndex);
        world.SetActiveScene(id);
        try {
            uv::BuildScene(world, name, id);
        } catch (...) {
            world.UnloadScene(id);
            throw;
        }
        return true;
    } catch (const uv::ContentError& e) {
        error = e.what();
        return false;
    }
}

bool Game::Start()
{
    if (!options_.dataDir.empty()) setenv("UNDERVEIN_DATA_DIR", options_.dataDir.c_str(), 1);
    if (!options_.contentDir.empty()) uv::packaged::SetRoot(options_.contentDir);
    // Players see warnings and errors; the steps of the game's logic only with --verbose.
    uv::log::SetQuiet(!options_.verbose || options_.quiet);
    uv::app::SetVersion(UV_VERSION);
    // One running copy owns the data folder; a second one plays without saving or recording there.
    // (A replay plays in a folder of its own.)
    const bool ownsData =
        !options_.replayPath.empty() || Corvanel::Save::DataFolderLock::ClaimForGame(uv::files::PersistentDataPath());
    if (!ownsData) {
        if (options_.recordPath.empty()) options_.noRecord = true;
        PendingNotice::Post("base.second_copy");
    }
    // Reports go to the player's own data folder, also while a replay plays in a folder of its own.
    crashreport::Install(uv::files::PersistentDataPath(), UV_VERSION);
    if (ownsData) AnnounceLastCrash();
    const uint64_t seed = ChooseSeed();
    if (!SetUpRecording(seed)) return false;
    uv::Random::Seed(replayer_ ? replayer_->Header().seed : seed);
    world_ = std::make_unique<uv::World>();
    if (recorder_) recorder_->Attach(*world_);
    try {
        // A broken collision matrix stops the start, not the first collider made in play.
        if (uv::resources::Exists("physics/layers")) uv::Physics::LoadLayers();
    } catch (const uv::ContentError& e) {
        error_ = e.what();
        return false;
    }
    if (!LoadStartScene(*world_, replayer_ ? replayer_->Header().scene : options_.scene, error_)) return false;
    // The input service reads the shipped input asset as the start scene wakes. One that could not
    // read it has logged why and left the game without controls: that stops the start too, with
    // the file and the place (read again only on this path, so a good start pays nothing).
    if (const InputManager* input = InputManager::current(); input != nullptr && !input->PlayerInput) {
        error_ = "the input service did not start";
        try {
            CheckInputMappingAsset();
        } catch (const uv::ContentError& e) {
            error_ = e.what();
        }
        return false;
    }
    // A replay's bot input is in the recording: the bot itself stays out.
    if (options_.autoplay && !replayer_) {
        uv::Object* bot = world_->CreateObject("AutoplayBot");
        world_->MarkPersistent(bot);
        auto* pilot = bot->AddComponent<AutoplayBot>();
        if (!options_.botStop.empty()) {
            // A rule that does not read was refused with the options already.
            std::string why;
            if (const auto rule = ParseStopRule(options_.botStop, why)) pilot->stop = *rule;
        }
    }
    if (options_.monkey && !replayer_) {
        uv::Object* monkey = world_->CreateObject("Monkey");
        world_->MarkPersistent(monkey);
        monkey->AddComponent<Monkey>()->Configure(seed, FrameLimit(kHeadlessFrameDelta));
    }
    return true;
}

int Game::RunHeadless()
{
    const long limit = FrameLimit(kHeadlessFrameDelta);
    g_stopRequested = 0;
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        world_->Step(BeforeStep(kHeadlessFrameDelta));
        AfterStep();
        if (world_->QuitRequested() || g_stopRequested != 0) break;
    }
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    FinishRecording();
    SaveOnLeaving();
    Corvanel::Save::SaveWriter::Shared().Shutdown();
    FinishAutoplay(*world_);
    return FinishMonkey(*world_);
}

int Game::RunWindow()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0') && forced == nullptr) {
        std::fprintf(stderr,
                     "undervein: no display found; to run without a window: undervein --headless %s--seconds 5\n",
                     SceneArgument(options_.scene).c_str());
        return 1;
    }
    // Hidden option for tests and docs: UNDERVEIN_SCREENSHOT=<file.png> saves frame
    // UNDERVEIN_SCREENSHOT_FRAME (default 30, counted from 1) as a PNG.
    std::string shotPath;
    long shotFrame = 30;
    if (const char* p = std::getenv("UNDERVEIN_SCREENSHOT"); p != nullptr) shotPath = p;
    if (const char* f = std::getenv("UNDERVEIN_SCREENSHOT_FRAME"); f != nullptr && !shotPath.empty()) {
        const char* end = f + std::strlen(f);
        auto [p, ec] = std::from_chars(f, end, shotFrame);
        if (ec != std::errc() || p != end || shotFrame < 1) {
            std::fprintf(stderr, "undervein: UNDERVEIN_SCREENSHOT_FRAME must be a frame number from 1, not '%s'\n",
                         f);
            return 1;
        }
    }
    // Hidden option for tests and docs: UNDERVEIN_INPUT_SCRIPT=<file> plays scripted mouse and key
    // events through SDL's event queue (see InputScript.h).
    // UNDERVEIN_FRAME_DELTA=<seconds> steps the world by that fixed delta instead of the measured
    // frame time, so that a scripted window run repeats.
    float fixedDelta = 0;
    if (const char* d = std::getenv("UNDERVEIN_FRAME_DELTA"); d != nullptr && *d != '\0') {
        char* end = nullptr;
        fixedDelta = std::strtof(d, &end);
        if (end == d || *end != '\0' || !(fixedDelta > 0 && fixedDelta <= 1)) {
            std::fprintf(stderr, "undervein: UNDERVEIN_FRAME_DELTA must be seconds above 0 and at most 1, not '%s'\n", d);
            return 1;
        }
    }
    InputScript script;
    const char* scriptPath = std::getenv("UNDERVEIN_INPUT_SCRIPT");
    const bool scripted = scriptPath != nullptr && *scriptPath != '\0';
    if (scripted) {
        std::string scriptError;
        if (!script.Load(scriptPath, scriptError)) {
            std::fprintf(stderr, "undervein: input script: %s\n", scriptError.c_str());
            return 1;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "undervein: cannot open a window (%s); to run without one: undervein --headless\n",
                     SDL_GetError());
        return 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string drv = driver != nullptr ? driver : "";
    if (drv.empty() || drv == "offscreen" || drv == "dummy") {
        std::fprintf(stderr,
                     "undervein: no display found; to run without a window: undervein --headless %s--seconds 5\n",
                     SceneArgument(options_.scene).c_str());
        SDL_Quit();
        return 1;
    }
    std::string error;
    std::unique_ptr<uv::Window> window = uv::Window::Open(uv::WindowOptions{}, error);
    if (!window) {
        std::fprintf(stderr, "undervein: cannot open a window (%s); to run without one: undervein --headless\n",
                     error.c_str());
        SDL_Quit();
        return 1;
    }
    // A scripted run hears only its script (an empty one: nothing), not the display's own devices.
    if (scripted) InputScript::TakeOverDevices();
    uv::input::InitSdlGamepads();
    int code = 0;
    bool shotTaken = false;
    long limit = FrameLimit(0);
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    double elapsed = 0;
    for (long frame = 1; limit < 0 || frame <= limit; ++frame) {
        if (!script.Empty()) script.Push(frame, SDL_GetWindowID(window->Native()));
        window->PollEvents([this](const SDL_Event& e) {
            // A replay plays the recorded input only; the window is only watched for closing.
            if (replayer_) return;
            // A phone may end a game sent to the background without a word: save on the way.
            if (e.type == SDL_APP_WILLENTERBACKGROUND) SaveOnLeaving();
            // Nothing may hurt the player while another window has the focus.
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (recorder_) recorder_->FocusLost(world_->time().frameCount + 1);
                PlayerManager::PauseIfPlaying();
            }
            uv::ui::FeedSdlEvent(*world_, e);
            uv::input::FeedSdlEvent(*world_, e);
        });
        if (window->CloseRequested()) break;
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = fixedDelta > 0 ? fixedDelta : static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        dt = BeforeStep(dt);
        world_->Step(dt);
        AfterStep();
        elapsed += dt;
        if (!shotPath.empty() && frame == shotFrame) {
            shotTaken = true;
            if (window->SaveScreenshot(shotPath, error)) {
                std::fprintf(stderr, "undervein: screenshot of frame %ld saved to %s\n", frame,
                             shotPath.c_str());
            } else {
                std::fprintf(stderr, "undervein: screenshot failed: %s\n", error.c_str());
                code = 1;
            }
        }
        window->Present();
        // The sound device opens once the first frame is on the screen: finding a sound driver can
        // take as long as opening the window, and nothing sounds before the first frame.
        if (frame == 1 && !uv::audio::OpenDevice()) uv::log::Warn("no sound device: the game plays silently");
        if (const int fps = world_->time().targetFrameRate; fps > 0) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            const double wait = 1.0 / fps - spent;
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
        if (world_->QuitRequested() || (!replayer_ && options_.seconds && elapsed >= *options_.seconds)) break;
    }
    FinishRecording();
    SaveOnLeaving();
    Corvanel::Save::SaveWriter::Shared().Shutdown();
    FinishAutoplay(*world_);
    code = std::max(code, FinishMonkey(*world_));
    // The world holds textures, controllers and sounds: it goes before the window and SDL.
    world_.reset();
    uv::resources::Clear();
    window.reset();
    uv::audio::CloseDevice();
    if (scripted) InputScript::ReleaseDevices();
    SDL_Quit();
    if (!shotPath.empty() && !shotTaken) {
        std::fprintf(stderr, "undervein: no screenshot: the game ended before frame %ld\n", shotFrame);
        code = 1;
    }
    return code;
}
