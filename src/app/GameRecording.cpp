// The game's side of recorded runs: what a run records, how a replay stands in for the player, the
// digest lines and the crash test.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "app/CrashReport.h"
#include "app/Game.h"
#include "flow/PendingNotice.h"
#include "platform/content/files.h"
#include "platform/content/packaged.h"
#include "platform/core/log.h"
#include "player/PlayerManager.h"
#include "replay/ContentHash.h"
#include "replay/StateDigest.h"
#include "save/SaveWriter.h"

namespace {
/// The frame of a --crash-test run that crashes: late enough for a recording and a log to show.
constexpr long kCrashTestFrame = 30;

bool RecordingWanted(const Options& o)
{
    if (o.noRecord || !o.replayPath.empty()) return false;
    if (!o.recordPath.empty()) return true;
    const char* env = std::getenv("UNDERVEIN_RECORD");
    return env == nullptr || std::strcmp(env, "0") != 0;
}
}  // namespace

uint64_t Game::ChooseSeed() const
{
    // Without a seed the clock chooses one; the recording keeps it, so the run still repeats.
    return options_.seed.value_or(static_cast<uint64_t>(SDL_GetPerformanceCounter()));
}

void Game::AnnounceLastCrash()
{
    const auto folder = crashreport::TakeUnannounced(uv::files::PersistentDataPath());
    if (folder.empty()) return;
    const std::string text = "The last run crashed; its report is in " + folder.string();
    std::fprintf(stderr, "undervein: %s\n", text.c_str());
    uv::log::Warn(text);
    if (options_.replayPath.empty()) PendingNotice::Post(text);
}

bool Game::SetUpRecording(uint64_t seed)
{
    if (!options_.replayPath.empty()) {
        replayer_ = std::make_unique<RunReplayer>();
        if (!replayer_->Load(options_.replayPath, error_)) return false;
        if (!replayer_->CheckContent(contenthash::OfFolder(uv::packaged::Root()), error_)) return false;
        if (replayer_->Header().version != UV_VERSION)
            uv::log::Warn("replay: recorded by version " + replayer_->Header().version + ", played by " + UV_VERSION);
        if (replayer_->EndsInCrash())
            uv::log::Warn("replay: the recording ends in a crash; it plays to frame " + std::to_string(replayer_->Frames()));
        else if (!replayer_->HasEnd())
            uv::log::Warn("replay: the recording has no end (the run was killed); it plays to frame " +
                          std::to_string(replayer_->Frames()));
        return replayer_->PrepareDataFolder(error_);
    }
    if (!RecordingWanted(options_)) return true;
    ReplayHeader header;
    header.version = UV_VERSION;
    header.contentHash = contenthash::OfFolder(uv::packaged::Root());
    header.seed = seed;
    header.scene = options_.scene;
    header.files = RunRecorder::DataFiles(uv::files::PersistentDataPath());
    const std::filesystem::path path = options_.recordPath.empty()
                                           ? RunRecorder::NextDefaultPath(RunRecorder::DefaultFolder())
                                           : std::filesystem::path(options_.recordPath);
    recorder_ = std::make_unique<RunRecorder>();
    std::string why;
    if (!recorder_->Open(path, header, why)) {
        recorder_.reset();
        // Asked for by name, a recording that cannot be made stops the start; the default one
        // only costs the player the recording.
        if (!options_.recordPath.empty()) {
            error_ = why;
            return false;
        }
        uv::log::Warn(why + "; this run is not recorded");
    }
    return true;
}

long Game::FrameLimit(float frameDelta) const
{
    long limit = -1;
    if (options_.frames) limit = *options_.frames;
    if (options_.seconds && frameDelta > 0) limit = std::lround(*options_.seconds / frameDelta);
    if (replayer_) limit = limit < 0 ? replayer_->Frames() : std::min(limit, replayer_->Frames());
    return limit;
}

float Game::BeforeStep(float delta)
{
    const long frame = world_->time().frameCount + 1;
    if (replayer_) delta = replayer_->BeforeStep(*world_, frame, [] { PlayerManager::PauseIfPlaying(); });
    if (recorder_) recorder_->BeforeStep(frame, delta);
    return delta;
}

void Game::AfterStep()
{
    // How the saves queued so far went: a failed write is logged on the frame the game hears of it.
    Corvanel::Save::SaveWriter::Shared().Poll();
    const long frame = world_->time().frameCount;
    if (options_.digestEvery > 0 && frame % options_.digestEvery == 0) {
        std::printf("%s\n", StateDigest::Of(*world_).Line(frame).c_str());
        std::fflush(stdout);
    }
    if (!options_.crashTest.empty() && frame == kCrashTestFrame) {
        uv::log::Warn("crash test: crashing at frame " + std::to_string(frame) + " (" + options_.crashTest + ")");
        if (options_.crashTest == "exception") throw std::runtime_error("the crash test (--crash-test exception)");
        crashreport::CrashNow();
    }
}

void Game::FinishRecording()
{
    if (recorder_) {
        recorder_->Finish(world_->time().frameCount);
        recorder_->Detach(*world_);
    }
    if (replayer_) uv::log::Info("replay: " + std::to_string(world_->time().frameCount) + " frames played");
}
