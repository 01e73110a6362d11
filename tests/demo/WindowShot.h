#pragma once
// Runs the game in a window under Xvfb, optionally with scripted mouse and key events, and reads
// back one frame as a picture (see docs/screenshot.md).
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

inline bool HaveXvfb()
{
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

/// One frame of the window, as RGB pixels.
class WindowShot {
public:
    /// Runs `scene` for `frame` + 2 frames of 1/60 s and keeps frame `frame`; `script` is the text
    /// of an input script (may be empty: then the run gets no input at all, not even what the
    /// display's own pointer does). `name` names the files under the test's data folder.
    /// `seed` seeds the game's random generator.
    static std::unique_ptr<WindowShot> Take(const std::string& name, const std::string& scene, long frame,
                                            const std::string& script = "", uint64_t seed = 1)
    {
        const std::filesystem::path dir = std::filesystem::path(UV_BINARY_DIR) / "testdata" / "window";
        std::filesystem::create_directories(dir);
        const auto shot = dir / (name + ".png");
        const auto scriptFile = dir / (name + ".input");
        // Each run starts from a player data folder of its own, empty: runs of other tests, side
        // by side or before this one, leave their preferences, saves, recordings and crash
        // reports in theirs.
        const auto data = dir / (name + ".data");
        std::filesystem::remove(shot);
        std::filesystem::remove_all(data);
        std::ofstream(scriptFile) << script;
        const std::string env = "ASAN_OPTIONS=detect_leaks=0 UNDERVEIN_FRAME_DELTA=0.0166667 UNDERVEIN_SCREENSHOT='" +
                                shot.string() + "' UNDERVEIN_SCREENSHOT_FRAME=" + std::to_string(frame) +
                                " UNDERVEIN_CONTENT_DIR='" UV_SOURCE_DIR "/content' UNDERVEIN_DATA_DIR='" +
                                data.string() + "' UNDERVEIN_INPUT_SCRIPT='" + scriptFile.string() + "'";
        // A fixed seed: where ore scatters and what enemies choose is the same on every run. The
        // display search starts at a number of this process's own, so that tests starting
        // together under ctest -j do not race for the same free display.
        const std::string command = env + " timeout 120 xvfb-run -a -n " + std::to_string(100 + getpid() % 800) +
                                    " -s '-screen 0 1280x720x24' '" UV_GAME_BINARY "' --scene " + scene +
                                    " --frames " + std::to_string(frame + 2) + " --seed " + std::to_string(seed) +
                                    " --quiet >/dev/null 2>&1";
        auto result = std::unique_ptr<WindowShot>(new WindowShot);
        result->command = command;
        result->dataFolder = data;
        if (std::system(command.c_str()) != 0) return result;
        SDL_Surface* raw = IMG_Load(shot.string().c_str());
        if (raw == nullptr) return result;
        result->img_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        return result;
    }
    ~WindowShot()
    {
        if (img_ != nullptr) SDL_FreeSurface(img_);
    }
    WindowShot(const WindowShot&) = delete;
    WindowShot& operator=(const WindowShot&) = delete;

    bool Ok() const { return img_ != nullptr; }
    int Width() const { return img_->w; }
    int Height() const { return img_->h; }
    std::array<int, 3> Pixel(int x, int y) const
    {
        const auto* p = static_cast<const uint8_t*>(img_->pixels) + y * img_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    /// Pixels of the rectangle [x0, x1) × [y0, y1) that `pred` accepts.
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += pred(Pixel(x, y)) ? 1 : 0;
        }
        return n;
    }

    std::string command;
    /// The run's player data folder (its recording is under Data/replays).
    std::filesystem::path dataFolder;

private:
    WindowShot() = default;
    SDL_Surface* img_ = nullptr;
};
