#pragma once
// Scene management: the game's scenes come from content (scenes/<name>.json, numbered by the build
// index in scenes/index.json). A scene is loaded at once or asynchronously, either beside the scenes
// already loaded (additive) or replacing every one of them (single); it is unloaded asynchronously.
//
// Asynchronous work runs at the end of each frame, one step per frame:
//   load    1. find the scene and read its file
//           2. read the templates it uses, `WorkPerFrame()` files per frame (nested ones too)
//           3. hold while activation is not allowed (progress stays at 0.9)
//           4. build every object and wake it; a single load then unloads the other scenes
//   unload  destroys the scene's root objects, `WorkPerFrame()` per frame, then forgets the scene.
// The scene being unloaded stops counting as loaded, and stops being active, when the unload starts:
// the newest other scene becomes active. While a scene is built it is the active scene, so that
// what its objects create as they wake (and scenes they load) lands in it; then the active scene
// is the one before again, unless the build chose another.
//
// A scene file that is broken is never half built: the operation ends failed with the error logged,
// and the scenes already loaded stay as they are. Objects marked persistent
// (`World::MarkPersistent`) live in their own scene, which no load or unload touches.
//
//   auto& scenes = uv::SceneManager::Current();
//   auto op = scenes.LoadSceneAsync("CleanSceneTransition", uv::LoadSceneMode::Additive);
//   ... every frame: bar = op->Progress(); if (op->IsDone()) ...
//   scenes.SetActiveScene(scenes.Find(uv::BuildIndex{3}));
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"

namespace uv {

class World;

/// A position in the build index (scenes/index.json). Kept apart from SceneId, the id of a loaded
/// scene, so that neither is passed for the other.
struct BuildIndex {
    int value = -1;
};

enum class LoadSceneMode {
    Single,    ///< the loaded scene replaces every other non-persistent scene and becomes active
    Additive,  ///< the loaded scene joins the others; the active scene does not change
};

/// The observable state of an asynchronous load or unload. Shared between the manager and the
/// caller; it stays readable after the world that ran it is gone.
class AsyncOperation {
public:
    /// 0 when started, rising over the frames of the work, 1 when done (also when it failed).
    float Progress() const { return progress_; }
    /// True once the operation has finished, successfully or not.
    bool IsDone() const { return done_; }
    /// True when the operation finished without doing its work (unknown or broken scene).
    bool Failed() const { return failed_; }
    /// The reason of a failure, as logged ("" otherwise).
    const std::string& Error() const { return error_; }
    /// While false, a load stops short of building its objects, with progress at 0.9.
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    /// The scene loaded or unloaded; 0 until a load has built its scene, and after a failed load.
    SceneId Scene() const { return scene_; }
    /// Name of the scene the operation works on ("" when a build index named none).
    const std::string& SceneName() const { return name_; }

    /// Raised once at the end of the frame in which the operation finished (for an operation that
    /// failed when it was asked for, at the end of the next frame).
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool allowActivation_ = true;
    bool announced_ = false;
    SceneId scene_ = 0;
    std::string name_;
    std::string error_;
};

/// The scenes of one world. One per world (a world service); the world runs its asynchronous work
/// at the end of every frame.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager& Of(World& world);
    /// The manager of the current world.
    static SceneManager& Current();

    /// Builds the scene now. Single mode unloads the other scenes (at the end of the frame when
    /// called during one) and makes the new scene active. Returns the new scene, or 0 (logged)
    /// when the scene is unknown, the build index has no scene or the file is broken; then nothing
    /// changes.
    SceneId LoadScene(BuildIndex index, LoadSceneMode mode = LoadSceneMode::Single);
    SceneId LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    SceneId LoadScene(int, LoadSceneMode = LoadSceneMode::Single) = delete;  // say BuildIndex{n}

    /// Starts loading over the next frames (see the steps above). Never returns none: an unknown
    /// or broken scene gives an operation that ends failed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(BuildIndex index,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int, LoadSceneMode = LoadSceneMode::Single) = delete;

    /// Starts unloading a loaded scene over the next frames. Refused (an operation that ends
    /// failed, logged) for a scene that is not loaded, for the persistent scene and for the last
    /// loaded scene. When the scene was active, the first other loaded scene becomes active.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(SceneId scene);
    /// Unloads the loaded scene with this name (the first one when several share it).
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(BuildIndex index);

    /// The scene new objects go to.
    SceneId ActiveScene() const;
    /// Makes a loaded scene active. False for a scene that is not loaded or is the persistent one.
    bool SetActiveScene(SceneId scene);
    /// The loaded scene with this build index or name (the first loaded when several), or 0.
    SceneId Find(BuildIndex index) const;
    SceneId Find(const std::string& name) const;
    /// True for a scene that is fully loaded and not being unloaded.
    bool IsLoaded(SceneId scene) const;
    bool IsLoaded(BuildIndex index) const { return Find(index) != 0; }
    bool IsLoaded(const std::string& name) const { return Find(name) != 0; }
    /// Loaded scenes other than the persistent one, in order of loading.
    std::vector<SceneId> LoadedScenes() const;
    /// Number of build indices, the empty ones too (0, logged, when the index file is broken).
    int SceneCountInBuildSettings() const;

    /// Template files read per frame while loading and root objects destroyed per frame while
    /// unloading; at least 1. Default 4.
    int WorkPerFrame() const { return workPerFrame_; }
    void SetWorkPerFrame(int units) { workPerFrame_ = units < 1 ? 1 : units; }
    /// Operations not yet finished.
    size_t PendingOperations() const;

    /// Runs one step of every operation; the world calls it at the end of every frame.
    void RunFrameEnd();

private:
    struct Job;
    struct Target {
        std::string name;
        int buildIndex = -1;
        std::string error;
    };
    Target Resolve(BuildIndex index) const;
    Target Resolve(const std::string& name) const;
    SceneId LoadNow(const Target& target, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> StartLoad(const Target& target, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> StartUnload(SceneId scene, const std::string& asked);
    std::shared_ptr<AsyncOperation> Refused(const std::string& name, const std::string& error);
    /// Unloads every other non-persistent scene: at once outside a frame, else at the frame's end.
    void ReplaceOthers(SceneId keep);
    void BeginUnloading(SceneId scene);
    /// Builds a scene's file into `scene`, which is the active scene while its objects wake.
    void BuildInto(SceneId scene, const std::string& name);
    void FinishUnload(SceneId scene);
    bool Step(Job& job);
    void StepLoad(Job& job);
    void StepUnload(Job& job);
    void Fail(Job& job, const std::string& error);
    World& W() const;

    World* world_ = nullptr;
    std::vector<std::unique_ptr<Job>> jobs_;
    std::vector<SceneId> unloading_;
    std::vector<SceneId> unloadAtFrameEnd_;
    int workPerFrame_ = 4;
    bool inFrameEnd_ = false;  // in RunFrameEnd: objects may be destroyed at once
    bool building_ = false;    // inside a scene build: never destroy objects now
};

}  // namespace uv
