#include "app/Game.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/content_error.h"
#include "platform/log.h"
#include "platform/packaged.h"
#include "platform/random.h"
#include "platform/resources.h"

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
        std::string name = nameOrIndex;
        int buildIndex = -1;
        int n = 0;
        const char* end = nameOrIndex.data() + nameOrIndex.size();
        if (nameOrIndex.empty()) {
            buildIndex = 0;
        } else if (auto [p, ec] = std::from_chars(nameOrIndex.data(), end, n); ec == std::errc() && p == end) {
            buildIndex = n;
        }
        if (buildIndex >= 0) {
            if (buildIndex >= static_cast<int>(index.size())) {
                error = "unknown scene: build index " + std::to_string(buildIndex) + " (the game has " +
                        std::to_string(index.size()) + " scenes)";
                return false;
            }
            name = index[static_cast<size_t>(buildIndex)];
        } else {
            for (size_t i = 0; i < index.size(); ++i) {
                if (index[i] == name) buildIndex = static_cast<int>(i);
            }
            if (buildIndex < 0) {
                std::string known;
                for (const auto& s : index) known += (known.empty() ? "" : ", ") + s;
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
    uv::log::SetQuiet(options_.quiet);
    uv::Random::Seed(options_.seed.value_or(static_cast<uint64_t>(SDL_GetPerformanceCounter())));
    world_ = std::make_unique<uv::World>();
    return LoadStartScene(*world_, options_.scene, error_);
}

int Game::RunHeadless()
{
    long limit = -1;
    if (options_.frames) limit = *options_.frames;
    if (options_.seconds) limit = std::lround(*options_.seconds / kHeadlessFrameDelta);
    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        world_->Step(kHeadlessFrameDelta);
        if (world_->QuitRequested()) break;
    }
    return 0;
}

int Game::RunWindow()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0') && forced == nullptr) {
        std::fprintf(stderr,
                     "undervein: no display found; to run without a window: undervein --headless --scene %s "
                     "--seconds 5\n",
                     options_.scene.empty() ? "0" : options_.scene.c_str());
        return 1;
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
                     "undervein: no display found; to run without a window: undervein --headless --scene %s "
                     "--seconds 5\n",
                     options_.scene.empty() ? "0" : options_.scene.c_str());
        SDL_Quit();
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Undervein", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 540,
                                          SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (renderer == nullptr) renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (window == nullptr || renderer == nullptr) {
        std::fprintf(stderr, "undervein: cannot open a window (%s); to run without one: undervein --headless\n",
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    long limit = -1;
    if (options_.frames) limit = *options_.frames;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    double elapsed = 0;
    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) world_->RequestQuit();
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        world_->Step(dt);
        elapsed += dt;
        SDL_SetRenderDrawColor(renderer, 24, 20, 28, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (world_->QuitRequested() || (options_.seconds && elapsed >= *options_.seconds)) break;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
