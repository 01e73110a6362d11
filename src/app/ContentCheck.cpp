/*
 * Runs the game's own loaders over the whole content folder and turns whatever they throw into
 * lines of text. CheckContentOnly sets the content and data folders, RunContentCheck prints, and a
 * Checker does the work: it reads the shared tables, then sends each listed file to a loader
 * chosen by folder and extension. Failures pass as exceptions to Try, which stores each distinct
 * line once, so a broken file does not stop the rest. The content root must be set before the
 * listing, and queued saves must be finished before the scratch data folder is removed.
 */
#include "app/ContentCheck.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include <stdlib.h>

#include "app/InputAssetCheck.h"
#include "app/Options.h"
#include "localization/FileTypes.h"
#include "localization/LanguageParsers.h"
#include "platform/animation/animation.h"
#include "platform/animation/feedback.h"
#include "platform/audio/audio.h"
#include "platform/content/content_error.h"
#include "platform/content/content_limits.h"
#include "platform/content/files.h"
#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/ui.h"
#include "save/SaveWriter.h"

namespace {

namespace fs = std::filesystem;

/// The content paths of every file under the content folder, sorted ("scenes/Biome_1.json").
std::vector<std::string> ContentFiles()
{
    std::vector<std::string> out;
    const fs::path& root = uv::packaged::Root();
    // The error_code overloads keep the walk from throwing: a folder that can't be read ends the
    // listing with what was found so far.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) out.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    // Directory order is unspecified; sorting makes the problems come out in the same order on
    // each machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Drops only the last extension: "scenes/Biome_1.json" becomes "scenes/Biome_1", the form the
// loaders called with `path` take.
std::string WithoutExtension(const std::string& path) { return fs::path(path).replace_extension().generic_string(); }

// Matches at position 0 only. Callers pass the trailing slash, so "data/" does not match
// "database/x.json".
bool Under(const std::string& path, const char* folder) { return path.rfind(folder, 0) == 0; }

class Checker {
public:
    // Moves the result out at the end, so a Checker serves a single Run.
    ContentCheckResult Run()
    {
        const std::vector<std::string> files = ContentFiles();
        world_ = std::make_unique<uv::World>();
        // The tables other files name come first: a scene's layers and sorting layers.
        Try("physics/layers.json", [] { uv::Physics::LoadLayers(); });
        Try("render/sorting_layers.json", [] { uv::render::SortingLayers(); });
        Try("scenes/index.json", [] { CheckSceneIndex(); });
        for (const std::string& file : files) {
            // Counts files that were looked at, with or without problems. The three tables above
            // count here only if they are in the listing, though their checks run either way.
            if (CheckFile(file)) ++result_.filesChecked;
        }
        world_.reset();
        return std::move(result_);
    }

private:
    /// Runs one check; a content error (or any other failure) becomes a problem of `file`.
    void Try(const std::string& file, const std::function<void()>& check)
    {
        try {
            check();
        } catch (const uv::ContentError& e) {
            // Taken as it stands, since a content error is built with its own file and place,
            // which may be another file than the one being checked.
            Add(e.what());
        } catch (const std::exception& e) {
            // Other exceptions know no file, so the line gets the checked file and "/" as its
            // place: "anim/x.json: /: what".
            Add(file + ": /: " + e.what());
        }
    }

    void Add(const std::string& problem)
    {
        // insert reports true just for the first copy of a line, so problems keep the order in
        // which they were first met.
        if (seen_.insert(problem).second) result_.problems.push_back(problem);
    }

    /// A world of its own for each scene, template and canvas, as a player's start would have.
    void InFreshWorld(const std::string& file, const std::function<void(uv::World&)>& build)
    {
        Try(file, [this, &build] {
            // The old world goes first: assigning the new one directly would construct it while
            // the old one still lived. It happens inside Try, so a failure here is also reported
            // against the file.
            world_.reset();
            world_ = std::make_unique<uv::World>();
            build(*world_);
        });
    }

    // Empty names are allowed and skipped. The first missing scene throws, so one run reports one
    // of them; with the third entry missing, the place is "/scenes/2".
    static void CheckSceneIndex()
    {
        const auto& names = uv::resources::SceneIndex();
        for (size_t i = 0; i < names.size(); ++i) {
            if (!names[i].empty() && !uv::resources::Exists("scenes/" + names[i]))
                throw uv::ContentError("scenes/index.json", "/scenes/" + std::to_string(i),
                                       "no scene file scenes/" + names[i] + ".json");
        }
    }

    /// Checks one file by its folder and kind; false for a file the game does not read.
    bool CheckFile(const std::string& file)
    {
        // The comparison is exact, so "a.PNG" matches no branch. The result says whether the kind
        // of file is known, not whether it passed.
        const std::string ext = fs::path(file).extension().string();
        const std::string path = WithoutExtension(file);
        if (ext == ".json") {
            // Must stay ahead of the folder tests, or the index would be built as a scene called
            // "index".
            if (file == "physics/layers.json" || file == "render/sorting_layers.json" || file == "scenes/index.json")
                return true;  // checked first
            if (Under(file, "scenes/")) {
                // "scenes/Biome_1.json" gives the name "Biome_1"; subfolders stay part of the
                // name.
                const std::string name = path.substr(std::string("scenes/").size());
                InFreshWorld(file, [&name](uv::World& world) {
                    uv::SceneId id = world.CreateScene(name);
                    world.SetActiveScene(id);
                    uv::BuildScene(world, name, id);
                });
            } else if (Under(file, "templates/")) {
                InFreshWorld(file, [&path](uv::World&) { uv::Spawn(path); });
            } else if (Under(file, "UICanvas/")) {
                // Parts are pieces that layouts nest, not layouts of their own.
                const bool part = Under(file, "UICanvas/parts/");
                // Capturing `path` by reference is fine here and below because Try runs the check
                // before returning.
                InFreshWorld(file, [&path, part](uv::World&) {
                    if (part) uv::Spawn(path);
                    else uv::ui::SpawnCanvas(path.substr(std::string("UICanvas/").size()));
                });
            } else if (Under(file, "data/Corvanel/")) {
                // The save tool's own settings: read by it, not as game records.
                Try(file, [&path] { uv::resources::LoadJson(path); });
            } else if (Under(file, "data/")) {
                // The narrower "data/Corvanel/" test has to come before this one, which would
                // match those files too. The same holds for input/InputMapping.json and "input/".
                Try(file, [&path] { uv::resources::LoadAsset(path); });
            } else if (Under(file, "anim/")) {
                Try(file, [&path] { uv::AnimationSet::Load(path); });
            } else if (Under(file, "feedback/")) {
                // The folder may sit at any depth: "feedback/presets/a.json" and
                // "feedback/ui/presets/a.json" are both presets.
                if (file.find("/presets/") != std::string::npos) Try(file, [&path] { uv::FeedbackPreset::Load(path); });
                else Try(file, [&path] { uv::Feedback::Load(path); });
            } else if (file == "input/InputMapping.json") {
                Try(file, [] { CheckInputMappingAsset(); });
            } else if (Under(file, "input/")) {
                Try(file, [&file] {
                    const auto text = uv::packaged::ReadText(file);
                    if (!text) throw uv::ContentError(file, "", "unreadable");
                    uv::input::ActionAsset::FromJson(*text, file);
                });
            } else if (Under(file, "languages/")) {
                CheckLanguage(file);
            } else {
                // JSON in any other folder has no known record type, so it only has to load.
                Try(file, [&path] { uv::resources::LoadJson(path); });
            }
            return true;
        }
        if (ext == ".tmj") {
            Try(file, [&file] { uv::LoadTilemap(file); });
            return true;
        }
        if (ext == ".tsj") return true;  // read with the maps that name them
        if (ext == ".png") {
            Try(file, [&file] { uv::render::SheetSize(file); });
            return true;
        }
        if (ext == ".wav") {
            Try(file, [&file] { uv::audio::LoadClip(file); });
            return true;
        }
        if (ext == ".csv" || ext == ".strings") {
            CheckLanguage(file);
            return true;
        }
        if (ext == ".ttf") {
            Try(file, [&file] {
                const auto bytes = uv::packaged::ReadText(file);
                // The 12 bytes are the size of a font's leading table header. The first tag holds
                // nul bytes, so its length is given: without the 4 the string would end at its
                // first character and be empty.
                if (!bytes || bytes->size() < 12 || (bytes->compare(0, 4, std::string("\0\1\0\0", 4)) != 0 &&
                                                     bytes->compare(0, 4, "OTTO") != 0 && bytes->compare(0, 4, "true") != 0))
                    throw uv::ContentError(file, "", "not a TrueType or OpenType font");
            });
            return true;
        }
        // Unknown kinds are neither checked nor counted.
        return false;
    }

    // Serves JSON under languages/ as well as .csv and .strings files in any folder. Unlike the
    // other checks it can add several problems for one file, through Add, before it throws.
    void CheckLanguage(const std::string& file)
    {
        namespace loc = Corvanel::Localization;
        Try(file, [this, &file] {
            const auto type = loc::FileTypeOf(file);
            if (!type) throw uv::ContentError(file, "", "not a language file (.json, .strings or .csv)");
            const auto text = uv::packaged::ReadText(file);
            if (!text) throw uv::ContentError(file, "", "unreadable");
            if (*type == loc::FileTypes::Json) {
                // The language reader parses the file itself; the nesting cap first.
                try {
                    // Called for its checks alone; the parsed value is dropped. A ContentError
                    // from it goes on to Try and ends the check before the language reader sees
                    // the text.
                    uv::limits::ParseJson(*text, file);
                } catch (const uv::Json::exception&) {
                    // A syntax error is the language reader's to report.
                }
            }
            const loc::ParsedLanguage parsed = loc::ParseLanguage(*type, file, *text);
            if (!parsed.error.empty()) Add(parsed.error);
            // A line the game skips is a text the player never sees.
            for (const std::string& w : parsed.warnings) Add(w);
            // Reported only without a parse error, since a file that failed to parse would
            // naturally have no texts and would be listed twice for one fault.
            if (parsed.error.empty() && parsed.texts.empty()) throw uv::ContentError(file, "", "no texts");
        });
    }

    ContentCheckResult result_;
    // The full text of each line already in the problems, kept beside the vector because the
    // vector must hold the order.
    std::set<std::string> seen_;
    // Replaced for each scene, template and canvas; the other checks run beside whichever world
    // was built last.
    std::unique_ptr<uv::World> world_;
};

}  // namespace

// A new Checker for each call, so no problem or count carries over from an earlier one.
ContentCheckResult CheckContent() { return Checker().Run(); }

int RunContentCheck(std::FILE* out)
{
    const ContentCheckResult r = CheckContent();
    for (const std::string& p : r.problems) std::fprintf(out, "%s\n", p.c_str());
    if (r.problems.empty()) {
        std::fprintf(out, "content check: %d files in %s, no problems\n", r.filesChecked,
                     uv::packaged::Root().string().c_str());
        return 0;
    }
    // The plural follows the count: "1 problem", "2 problems".
    std::fprintf(out, "content check: %d files in %s, %zu problem%s\n", r.filesChecked,
                 uv::packaged::Root().string().c_str(), r.problems.size(), r.problems.size() == 1 ? "" : "s");
    return 1;
}

int CheckContentOnly(const Options& options)
{
    // Has to come before anything is read, as the listing and the loaders go by this root.
    if (!options.contentDir.empty()) uv::packaged::SetRoot(options.contentDir);
    std::error_code ec;
    fs::path scratch;
    if (options.dataDir.empty()) {
        // mkdtemp replaces the XXXXXX in place and returns the same buffer, or null on failure,
        // which leaves `scratch` empty.
        std::string pattern = (fs::temp_directory_path(ec) / "undervein-check-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()); made != nullptr) scratch = made;
    }
    const fs::path data = options.dataDir.empty() ? scratch : fs::path(options.dataDir);
    if (!data.empty()) uv::files::SetPersistentDataPath(data);
    // Logs are printed only with verbose on and quiet off; when both are given, quiet wins.
    uv::log::SetQuiet(!options.verbose || options.quiet);
    const int code = RunContentCheck(stdout);
    // Scenes built by the check may have queued saves of their own: written before the folder goes.
    Corvanel::Save::SaveWriter::Shared().Shutdown();
    uv::resources::Clear();
    // Only the folder made above is removed, never one named in the options. Errors go to `ec`, so
    // a failed removal does not change the exit code.
    if (!scratch.empty()) fs::remove_all(scratch, ec);
    return code;
}
