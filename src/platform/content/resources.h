#pragma once
// Content loading: data assets and object templates by content path (relative to the content
// folder, without ".json"), loaded once and shared; spawning objects from templates; building
// scenes from scene files.
//
// Data asset file:   {"type": "WeaponItem", "<field>": value, ...}
// Template file:     an object node:
//   {"name": "Door", "tag": "Door", "layer": 0, "active": true, "position": [x, y], "rotation": deg,
//    "scale": [x, y], "z": 0,
//    "components": [{"type": "Door", "enabled": true, "fields": {...}}],
//    "children": [node, ...]}
//   A node may instead be {"template": "templates/Other", "name": ..., "position": ..., "overrides": [...]}.
// Override:          {"path": "Child/Sub", "component": "Type", "fields": {...}}
//                or  {"path": "Child", "active": false, "name": ..., "tag": ..., "layer": ..., "position": ...}
// Scene file:        {"objects": [node, ...]}; paths in its references start at a root's name.
// Build index:       scenes/index.json: {"scenes": [null, "GameTest", ...], "start": "Biome_1"};
//                    position = build index, null = no scene at that index; "start" is the scene
//                    the game opens when none is asked for (default: the first scene listed).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/fields.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"

namespace uv {

/// An object template: a tree of objects with components and their settings.
class ObjectTemplate {
public:
    std::string path;
    Json root;
};

namespace resources {

/// Forgets every loaded asset and template (tests start from a clean slate).
void Clear();
/// Parses a content JSON file ("data/items/Sword" → content/data/items/Sword.json).
Json LoadJson(const std::string& path);
/// The data asset at `path`, loaded on first use and shared afterwards.
std::shared_ptr<Asset> LoadAsset(const std::string& path);
template <class T>
std::shared_ptr<T> Load(const std::string& path)
{
    auto a = LoadAsset(path);
    auto t = std::dynamic_pointer_cast<T>(a);
    if (!t) throw ContentError(path + ".json", "/type", "the asset is not of the type this place needs");
    return t;
}
/// Loads by resource path, the way the game's tools name their assets ("Corvanel/SaveTool/X" → data/...).
template <class T>
std::shared_ptr<T> LoadResource(const std::string& resourcePath)
{
    return Load<T>("data/" + resourcePath);
}
std::shared_ptr<const ObjectTemplate> LoadTemplate(const std::string& path);
/// Scene names by build index, from scenes/index.json; "" at a build index with no scene.
const std::vector<std::string>& SceneIndex();
/// The scene the game opens when none is asked for ("" when the build index lists none).
const std::string& StartScene();
/// True when a content file exists for this path.
bool Exists(const std::string& path);

}  // namespace resources

/// A shared reference to a data asset; in content, its path.
template <class T>
struct AssetRef {
    std::shared_ptr<T> asset;
    T* operator->() const { return asset.get(); }
    T& operator*() const { return *asset; }
    explicit operator bool() const { return static_cast<bool>(asset); }
    T* get() const { return asset.get(); }
};

std::shared_ptr<Asset> LoadReferencedAsset(const Json& j, FieldReader& r);

template <class T>
struct FieldTraits<AssetRef<T>> {
    static void Read(const Json& j, AssetRef<T>& out, FieldReader& r)
    {
        auto a = LoadReferencedAsset(j, r);
        if (!a) {
            out.asset.reset();
            return;
        }
        auto t = std::dynamic_pointer_cast<T>(a);
        if (!t) r.Fail("an asset of another type than '" + a->assetPath + "'");
        out.asset = std::move(t);
    }
    static OrderedJson Write(const AssetRef<T>& v) { return v.asset ? OrderedJson(v.asset->assetPath) : OrderedJson(); }
};

/// A reference to an object template; in content, its path.
struct TemplateRef {
    std::shared_ptr<const ObjectTemplate> tmpl;
    explicit operator bool() const { return static_cast<bool>(tmpl); }
};

template <>
struct FieldTraits<TemplateRef> {
    static void Read(const Json& j, TemplateRef& out, FieldReader& r);
    static OrderedJson Write(const TemplateRef& v) { return v.tmpl ? OrderedJson(v.tmpl->path) : OrderedJson(); }
};

struct SpawnOptions {
    Object* parent = nullptr;
    std::optional<Vec2> position;  // world position; default: the template's (local to the parent)
    std::optional<float> rotation;
    SceneId scene = -1;  // default: the parent's scene, else the active scene
    /// Overrides in the form described above, applied after the template's own settings.
    const Json* overrides = nullptr;
    std::string overridesFile = "<code>";
    /// Start inactive regardless of the template (the caller activates later).
    bool inactive = false;
};

/// Spawns a copy of a template, named after the template's root with "(Clone)" appended. Throws
/// ContentError (and leaves nothing behind) when the template is broken.
Object* Spawn(const ObjectTemplate& tmpl, const SpawnOptions& options = {});
Object* Spawn(const TemplateRef& tmpl, const SpawnOptions& options = {});
Object* Spawn(const std::string& templatePath, const SpawnOptions& options = {});

/// Builds the objects of scene file scenes/<name>.json into `scene`. Throws ContentError, leaving
/// the scene as it was, when the file is broken.
void BuildScene(World& world, const std::string& name, SceneId scene);

}  // namespace uv
