/*
 * Loads and unloads the scenes of a world, at once or in steps spread over frames. A request is
 * first resolved to a Target, which carries an error text when the scene cannot be found. An
 * immediate load then builds on the spot, while an asynchronous request queues a Job that
 * RunFrameEnd advances until its AsyncOperation is done and announced. Both kinds of load build
 * through BuildInto, and a single load then removes the other scenes through ReplaceOthers. The
 * flags inFrameEnd_ and building_ decide whether that removal happens now or waits in
 * unloadAtFrameEnd_; scenes listed in unloading_ no longer count as loaded.
 */
#include "platform/scenes/scenes.h"

#include <algorithm>
#include <set>

#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace uv {

// The manager's private side of one operation; the caller shares only op. A load goes from Read
// through Templates (skipped when there are none) and Activate to Finished, an unload from Unload
// to Finished. The job stays queued until its completion has been announced.
struct SceneManager::Job {
    enum class Stage { Read, Templates, Activate, Unload, Finished };
    std::shared_ptr<AsyncOperation> op;
    Stage stage = Stage::Read;
    LoadSceneMode mode = LoadSceneMode::Additive;
    int buildIndex = -1;
    std::vector<std::string> pending;  // templates still to read
    std::set<std::string> seen;        // templates found so far
    size_t filesRead = 0;              // the scene file and the templates read
    size_t rootsDestroyed = 0;
};

namespace {

/// Adds the templates that `node` (an object node of a scene or template) instantiates, at any
/// depth, to the list to read. Only well-formed parts are followed: anything odd is left for the
/// build to report with its exact place.
void CollectTemplates(const Json& node, std::set<std::string>& seen, std::vector<std::string>& pending)
{
    if (!node.is_object()) return;
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
        std::string path = t->get<std::string>();
        // The path is marked as seen before anything else, so a template that contains itself,
        // directly or through others, is queued only once. A path without a file is not queued,
        // which leaves the error to the build.
        if (seen.insert(path).second && resources::Exists(path)) pending.push_back(path);
    }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array()) {
        for (const auto& k : *kids) CollectTemplates(k, seen, pending);
    }
}

/// What a load that cannot start reports: the scene's name when one was found.
std::string Failure(const std::string& name, const std::string& error)
{
    if (name.empty()) return error;
    return "cannot load '" + name + "': " + error;
}

bool Contains(const std::vector<SceneId>& list, SceneId id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

SceneManager::SceneManager() = default;
// Defined here because destroying jobs_ needs the complete Job type, which the header only
// declares.
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Of(World& world)
{
    SceneManager& m = world.Service<SceneManager>();
    // Set on each call, since a manager made by its default constructor does not know its world
    // yet.
    m.world_ = &world;
    return m;
}

SceneManager& SceneManager::Current()
{
    return Of(World::Current());
}

World& SceneManager::W() const
{
    return world_ != nullptr ? *world_ : World::Current();
}

// ---- Finding scenes ----------------------------------------------------------------------

SceneManager::Target SceneManager::Resolve(BuildIndex index) const
{
    Target t;
    t.buildIndex = index.value;
    try {
        const auto& names = resources::SceneIndex();
        // With 3 names, indices 0 to 2 pass. The message below computes size() - 1 only for a list
        // that is not empty, where the unsigned subtraction cannot wrap.
        if (index.value < 0 || index.value >= static_cast<int>(names.size())) {
            t.error = "no scene at build index " + std::to_string(index.value) +
                      (names.empty() ? std::string(" (the build index is empty)")
                                     : " (the build index runs from 0 to " + std::to_string(names.size() - 1) + ")");
            return t;
        }
        t.name = names[static_cast<size_t>(index.value)];
        // An empty name is a gap in the index: it keeps its number but has no scene.
        if (t.name.empty()) {
            t.error = "no scene at build index " + std::to_string(index.value);
            return t;
        }
    } catch (const ContentError& e) {
        t.error = e.what();
        return t;
    }
    if (!resources::Exists("scenes/" + t.name))
        t.error = "build index " + std::to_string(index.value) + " names '" + t.name +
                  "', which has no file scenes/" + t.name + ".json";
    return t;
}

SceneManager::Target SceneManager::Resolve(const std::string& name) const
{
    Target t;
    t.name = name;
    if (name.empty()) {
        t.error = "a scene needs a name";
        return t;
    }
    try {
        const auto& names = resources::SceneIndex();
        for (size_t i = 0; i < names.size(); ++i) {
            // The first match wins when a name is listed twice. A scene missing from the index
            // keeps build index -1 and can still be loaded by name.
            if (names[i] == name) {
                t.buildIndex = static_cast<int>(i);
                break;
            }
        }
    } catch (const ContentError& e) {
        t.error = e.what();
        return t;
    }
    if (!resources::Exists("scenes/" + name))
        t.error = "no scene '" + name + "' (no file scenes/" + name + ".json)";
    return t;
}

SceneId SceneManager::ActiveScene() const
{
    return W().ActiveScene();
}

bool SceneManager::IsLoaded(SceneId scene) const
{
    // An unloading scene may still exist in the world for several frames, but it already counts as
    // gone here.
    return scene != 0 && W().Scene(scene) != nullptr && !Contains(unloading_, scene);
}

bool SceneManager::SetActiveScene(SceneId scene)
{
    if (!IsLoaded(scene) || scene == W().PersistentScene()) return false;
    W().SetActiveScene(scene);
    return true;
}

std::vector<SceneId> SceneManager::LoadedScenes() const
{
    std::vector<SceneId> out;
    for (const auto& s : W().Scenes()) {
        if (s.id != W().PersistentScene() && !Contains(unloading_, s.id)) out.push_back(s.id);
    }
    return out;
}

SceneId SceneManager::Find(BuildIndex index) const
{
    // Scenes outside the build index carry -1, so without this check a negative index would find
    // one of them.
    if (index.value < 0) return 0;
    for (SceneId id : LoadedScenes()) {
        if (W().Scene(id)->buildIndex == index.value) return id;
    }
    return 0;
}

SceneId SceneManager::Find(const std::string& name) const
{
    for (SceneId id : LoadedScenes()) {
        if (W().Scene(id)->name == name) return id;
    }
    return 0;
}

int SceneManager::SceneCountInBuildSettings() const
{
    try {
        return static_cast<int>(resources::SceneIndex().size());
    } catch (const ContentError& e) {
        log::Error(std::string("scenes: ") + e.what());
        return 0;
    }
}

size_t SceneManager::PendingOperations() const
{
    size_t n = 0;
    // Operations that are done but still wait for their completed event are not counted.
    for (const auto& j : jobs_) n += j->op->done_ ? 0 : 1;
    return n;
}

// ---- Unloading ---------------------------------------------------------------------------

void SceneManager::BeginUnloading(SceneId scene)
{
    // Listed first, because LoadedScenes() below leaves out the scenes in this list and so cannot
    // offer this one as its own successor.
    if (!Contains(unloading_, scene)) unloading_.push_back(scene);
    if (W().ActiveScene() != scene) return;
    // The newest scene takes over: scenes loaded early to stay beside the others (services, the
    // loading screen) are not where a scene change wants new objects to go.
    std::vector<SceneId> others = LoadedScenes();
    // Without another loaded scene the active one stays as it is.
    if (!others.empty()) W().SetActiveScene(others.back());
}

void SceneManager::BuildInto(SceneId scene, const std::string& name)
{
    // What the scene's objects create while they wake (pools, canvases, nested scenes' objects)
    // belongs to the scene being built, not to whichever scene happens to be active.
    World& w = W();
    SceneId before = w.ActiveScene();
    w.SetActiveScene(scene);
    // The old value is kept because builds nest: an object that wakes may load another scene, and
    // the end of that inner build must not clear the flag for the outer one.
    bool wasBuilding = building_;
    building_ = true;
    try {
        BuildScene(w, name, scene);
    } catch (...) {
        // Flag and active scene are restored for any exception, so the caller can handle the error
        // with the manager in its earlier state.
        building_ = wasBuilding;
        if (w.ActiveScene() == scene) w.SetActiveScene(before);
        throw;
    }
    building_ = wasBuilding;
    // A scene that made another one active while it woke keeps that choice.
    if (w.ActiveScene() == scene) w.SetActiveScene(before);
}

void SceneManager::FinishUnload(SceneId scene)
{
    if (W().Scene(scene) != nullptr) W().UnloadScene(scene);
    std::erase(unloading_, scene);
    // The drain loop in RunFrameEnd takes the front of this list until it is empty, so it ends
    // only because the id is removed here. The id is passed by value and outlives the erased
    // element.
    std::erase(unloadAtFrameEnd_, scene);
}

void SceneManager::ReplaceOthers(SceneId keep)
{
    // Destroying objects in the middle of a frame pass (or of a build) would pull them from under
    // the code running now: then the unload waits for the end of the frame.
    bool now = (!W().InFrame() || inFrameEnd_) && !building_;
    // LoadedScenes() returns a copy, so the loop is not disturbed by the unloads. Scenes already
    // being unloaded are not in it and finish through their own job or the frame-end list.
    for (SceneId id : LoadedScenes()) {
        if (id == keep) continue;
        if (now) {
            FinishUnload(id);
        } else {
            BeginUnloading(id);
            if (!Contains(unloadAtFrameEnd_, id)) unloadAtFrameEnd_.push_back(id);
        }
    }
}

// ---- Loading at once ---------------------------------------------------------------------

SceneId SceneManager::LoadScene(BuildIndex index, LoadSceneMode mode)
{
    return LoadNow(Resolve(index), mode);
}

SceneId SceneManager::LoadScene(const std::string& name, LoadSceneMode mode)
{
    return LoadNow(Resolve(name), mode);
}

SceneId SceneManager::LoadNow(const Target& target, LoadSceneMode mode)
{
    if (!target.error.empty()) {
        log::Error("scenes: " + Failure(target.name, target.error));
        return 0;
    }
    World& w = W();
    SceneId id = w.CreateScene(target.name, target.buildIndex);
    try {
        BuildInto(id, target.name);
    } catch (const ContentError& e) {
        log::Error("scenes: cannot load '" + target.name + "': " + e.what());
        // The build left the scene empty; forget it where that is safe.
        if ((!w.InFrame() || inFrameEnd_) && !building_) {
            w.UnloadScene(id);
        } else {
            // Listing the scene as unloading hides it from lookups until the end of the frame. It
            // needs no successor, because BuildInto has already put the active scene back.
            unloading_.push_back(id);
            unloadAtFrameEnd_.push_back(id);
        }
        return 0;
    }
    if (mode == LoadSceneMode::Single) {
        // Activated before the others go, so that BeginUnloading does not find an active scene
        // among them and pick a successor for it.
        w.SetActiveScene(id);
        ReplaceOthers(id);
    }
    return id;
}

// ---- Asynchronous operations -------------------------------------------------------------

std::shared_ptr<AsyncOperation> SceneManager::Refused(const std::string& name, const std::string& error)
{
    auto job = std::make_unique<Job>();
    job->op = std::make_shared<AsyncOperation>();
    job->op->name_ = name;
    Fail(*job, error);
    auto op = job->op;
    // The failed job is queued although there is nothing left to do, so that RunFrameEnd raises
    // completed and the caller has time to subscribe first.
    jobs_.push_back(std::move(job));
    return op;
}

void SceneManager::Fail(Job& job, const std::string& error)
{
    AsyncOperation& op = *job.op;
    op.error_ = error;
    op.failed_ = true;
    op.done_ = true;
    // Failure also ends at 1, so code that waits for full progress does not hang.
    op.progress_ = 1;
    op.scene_ = 0;
    job.stage = Job::Stage::Finished;
    log::Error("scenes: " + error);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(BuildIndex index, LoadSceneMode mode)
{
    return StartLoad(Resolve(index), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode)
{
    return StartLoad(Resolve(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::StartLoad(const Target& target, LoadSceneMode mode)
{
    if (!target.error.empty()) return Refused(target.name, Failure(target.name, target.error));
    auto job = std::make_unique<Job>();
    job->op = std::make_shared<AsyncOperation>();
    job->op->name_ = target.name;
    job->mode = mode;
    job->buildIndex = target.buildIndex;
    job->stage = Job::Stage::Read;
    auto op = job->op;
    // No file is read yet: the first step runs in a later pass of RunFrameEnd, and broken content
    // shows up there as a failed operation.
    jobs_.push_back(std::move(job));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(SceneId scene)
{
    const SceneInfo* info = W().Scene(scene);
    // An id without a scene is named by its number in the error, for example "#7".
    return StartUnload(scene, info != nullptr ? info->name : "#" + std::to_string(scene));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name)
{
    // Find gives 0 when nothing matches, and StartUnload turns that into a refusal.
    return StartUnload(Find(name), name);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(BuildIndex index)
{
    return StartUnload(Find(index), "build index " + std::to_string(index.value));
}

std::shared_ptr<AsyncOperation> SceneManager::StartUnload(SceneId scene, const std::string& asked)
{
    std::string why;
    // Tested first, because IsLoaded would accept the persistent scene. The comparison with 0
    // keeps "no scene" from being reported as the persistent one.
    if (scene == W().PersistentScene() && scene != 0)
        why = "the persistent scene is never unloaded";
    else if (!IsLoaded(scene))
        why = "no such scene is loaded";
    else if (LoadedScenes().size() <= 1)
        why = "it is the only scene loaded";
    if (!why.empty()) return Refused(asked, "cannot unload '" + asked + "': " + why);
    auto job = std::make_unique<Job>();
    job->op = std::make_shared<AsyncOperation>();
    job->op->name_ = W().Scene(scene)->name;
    job->op->scene_ = scene;
    job->stage = Job::Stage::Unload;
    // From here on IsLoaded is false for the scene, so a second request to unload it is refused.
    BeginUnloading(scene);
    auto op = job->op;
    jobs_.push_back(std::move(job));
    return op;
}

void SceneManager::RunFrameEnd()
{
    inFrameEnd_ = true;
    auto drain = [this] {
        while (!unloadAtFrameEnd_.empty()) FinishUnload(unloadAtFrameEnd_.front());
    };
    // Unloads put off during the frame happen before any job steps, so the jobs no longer meet
    // those scenes.
    drain();
    // Operations asked for during this step wait for the next frame.
    size_t count = jobs_.size();
    for (size_t i = 0; i < count; ++i) {
        // Jobs are held by pointer, so this reference stays valid when a listener or a waking
        // object starts an operation and jobs_ grows.
        Job& job = *jobs_[i];
        if (!job.op->done_) Step(job);
        if (job.op->done_ && !job.op->announced_) {
            // Set before the listeners run, so the event is raised once; the same flag lets the
            // job be removed after the loop.
            job.op->announced_ = true;
            auto keep = job.op;  // a listener may drop the caller's last reference
            keep->completed.Invoke(*keep);
        }
    }
    std::erase_if(jobs_, [](const std::unique_ptr<Job>& j) { return j->op->announced_; });
    // A second pass for unloads put off while the jobs ran, such as a single load made by an
    // object waking inside a build.
    drain();
    inFrameEnd_ = false;
}

bool SceneManager::Step(Job& job)
{
    switch (job.stage) {
        case Job::Stage::Read:
        case Job::Stage::Templates:
        case Job::Stage::Activate:
            StepLoad(job);
            break;
        case Job::Stage::Unload:
            StepUnload(job);
            break;
        case Job::Stage::Finished:
            break;
    }
    return job.op->done_;
}

void SceneManager::StepLoad(Job& job)
{
    AsyncOperation& op = *job.op;
    const std::string& name = op.name_;
    auto readProgress = [&job, &op] {
        // The scene file counts as one. With two templates found, progress is 0.9 * 1 / 3 = 0.3
        // after the scene file and 0.9 once both are read. If the first template brings in four
        // nested ones, 0.9 * 2 / 7 is about 0.26, and the max below keeps the bar at 0.3 instead
        // of letting it fall.
        size_t total = 1 + job.seen.size();
        float p = 0.9f * static_cast<float>(job.filesRead) / static_cast<float>(total);
        op.progress_ = std::max(op.progress_, std::min(p, 0.9f));
    };
    try {
        if (job.stage == Job::Stage::Read) {
            Json scene = resources::LoadJson("scenes/" + name);
            // A scene file of the wrong shape is passed over without an error here; the build
            // meets it at activation.
            if (auto objs = scene.is_object() ? scene.find("objects") : scene.end();
                objs != scene.end() && objs->is_array()) {
                for (const auto& node : *objs) CollectTemplates(node, job.seen, job.pending);
            }
            job.filesRead = 1;
            job.stage = job.pending.empty() ? Job::Stage::Activate : Job::Stage::Templates;
            readProgress();
            return;
        }
        if (job.stage == Job::Stage::Templates) {
            // Nested templates found on the way join the same list and use up the same allowance,
            // so one frame reads at most workPerFrame_ files.
            for (int n = 0; n < workPerFrame_ && !job.pending.empty(); ++n) {
                std::string path = job.pending.back();
                job.pending.pop_back();
                auto tmpl = resources::LoadTemplate(path);
                CollectTemplates(tmpl->root, job.seen, job.pending);
                ++job.filesRead;
            }
            if (job.pending.empty()) job.stage = Job::Stage::Activate;
            readProgress();
            return;
        }
    } catch (const ContentError& e) {
        Fail(job, "cannot load '" + name + "': " + e.what());
        return;
    }
    // Activation: the whole build happens in this one step, so that no half-built scene is ever
    // seen by the game.
    if (!op.allowActivation_) {
        op.progress_ = 0.9f;
        return;
    }
    World& w = W();
    SceneId id = w.CreateScene(name, job.buildIndex);
    try {
        BuildInto(id, name);
    } catch (const ContentError& e) {
        // Steps run only from RunFrameEnd, so the scene can go at once. The other scenes have not
        // been touched yet, even for a single load.
        w.UnloadScene(id);
        Fail(job, "cannot load '" + name + "': " + e.what());
        return;
    }
    op.scene_ = id;
    if (job.mode == LoadSceneMode::Single) {
        w.SetActiveScene(id);
        // This normally unloads the others immediately, so they are gone before completed is
        // raised.
        ReplaceOthers(id);
    }
    op.progress_ = 1;
    op.done_ = true;
    job.stage = Job::Stage::Finished;
}

void SceneManager::StepUnload(Job& job)
{
    AsyncOperation& op = *job.op;
    World& w = W();
    SceneId scene = op.scene_;
    // If the world has already dropped the scene, the job goes straight to its end and counts as a
    // success.
    if (w.Scene(scene) != nullptr) {
        std::vector<ObjectId> roots;
        // Ids are kept instead of pointers, since destroying one root can leave a pointer to
        // another dangling.
        for (Object* o : w.Roots(scene)) roots.push_back(o->Id());
        size_t n = std::min(roots.size(), static_cast<size_t>(workPerFrame_));
        for (size_t i = 0; i < n; ++i) {
            // The destruction calls of one root may have destroyed another already.
            if (Object* o = w.Resolve(roots[i])) w.DestroyImmediate(o);
        }
        job.rootsDestroyed += n;
        // Counted again because destruction calls may have removed or added roots. With 10 roots
        // and 4 per frame the steps give 4 / 10 = 0.4, then 0.8, and the third one finishes.
        size_t left = w.Roots(scene).size();
        if (left > 0) {
            float p = static_cast<float>(job.rootsDestroyed) / static_cast<float>(job.rootsDestroyed + left);
            // Held below 1, which is kept for a finished operation.
            op.progress_ = std::max(op.progress_, std::min(p, 0.99f));
            return;
        }
    }
    FinishUnload(scene);
    op.progress_ = 1;
    op.done_ = true;
    job.stage = Job::Stage::Finished;
}

UV_WORLD_INSTALLER([](World& world) {
    SceneManager* manager = &SceneManager::Of(world);
    // The captured pointer is to this world's own manager, so each world advances only its own
    // operations.
    world.AddSystem(Phase::FrameEnd, [manager](World&) { manager->RunFrameEnd(); });
});

}  // namespace uv
