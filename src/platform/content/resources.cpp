/*
 * Turns content JSON into live things: data assets, parsed object templates, and the objects of a
 * scene or a spawned template. Assets, templates and the scene list are kept in one shared cache
 * until Clear. Spawn and BuildScene hand parsed nodes to a Builder, which creates objects
 * inactive, fills their components through the registered read functions and leaves references
 * between objects in a ReadContext. Those references are resolved once the tree stands, and only
 * then is a root activated. When a build throws, both functions destroy the objects made so far
 * and rethrow.
 */
#include "platform/content/resources.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/content/content_limits.h"
#include "platform/content/packaged.h"

namespace uv {
namespace {

// Holds what was loaded from content, keyed by path without the .json extension. An unset
// `sceneIndex` means the scene list has not been read; `startScene` cannot serve as that mark,
// because a list with only null entries leaves it empty.
struct Cache {
    std::map<std::string, std::shared_ptr<Asset>> assets;
    std::set<std::string> loading;  // assets being read now, to catch cycles
    std::map<std::string, std::shared_ptr<const ObjectTemplate>> templates;
    std::optional<std::vector<std::string>> sceneIndex;
    std::string startScene;
};

Cache& TheCache()
{
    static Cache c;
    return c;
}

std::string FileOf(const std::string& path) { return path + ".json"; }

const std::set<std::string> kNodeKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                         "z", "components", "children", "template", "overrides"};
const std::set<std::string> kComponentKeys = {"type", "enabled", "fields"};
const std::set<std::string> kOverrideKeys = {"path", "component", "fields", "active", "name", "tag", "layer",
                                             "position", "rotation", "scale", "z", "enabled"};

// `j` must be an object, since JSON iterators have keys only there; callers check that first. A
// misspelt key fails the load and is reported with its place, for instance `/objects/0/postion`.
void CheckKeys(const Json& j, const std::set<std::string>& allowed, const std::string& file, const std::string& where)
{
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (allowed.count(it.key()) == 0)
            throw ContentError(file, where + "/" + it.key(), "unknown key '" + it.key() + "'");
    }
}

/// Reads the object settings that nodes and overrides share.
void ApplyObjectSettings(Object& o, const Json& node, ReadContext& ctx, const std::string& where)
{
    FieldReader r(node, where, ctx);
    // Each local starts from the object's present value and all of them are written back, so one
    // routine serves both a fresh object and a partial override. Unknown keys were already refused
    // by CheckKeys, which knows the other keys a node may hold.
    std::string name = o.Name(), tag = o.Tag();
    // A layer by its name in physics/layers.json ("Player") or by its number.
    PhysicsLayer layer{o.Layer()};
    Vec2 pos = o.LocalPosition(), scale = o.LocalScale();
    float rot = o.LocalRotation(), z = o.Z();
    r("name", name);
    r("tag", tag);
    r("layer", layer);
    r("position", pos);
    r("rotation", rot);
    r("scale", scale);
    r("z", z);
    o.SetName(name);
    o.SetTag(tag);
    o.SetLayer(layer.number);
    o.SetLocalPosition(pos);
    o.SetLocalRotation(rot);
    o.SetLocalScale(scale);
    o.SetZ(z);
}

// The fallback differs by caller: a plain node defaults to true, while a template instance passes
// the flag its template's root came out with. A null does not count as absent; it fails like any
// other non-boolean.
bool ReadActive(const Json& node, ReadContext& ctx, const std::string& where, bool fallback)
{
    auto it = node.find("active");
    if (it == node.end()) return fallback;
    if (!it->is_boolean()) throw ContentError(ctx.file, where + "/active", "expected true or false, found " + JsonKind(*it));
    return it->get<bool>();
}

// Creates the objects of one scene build or one spawn and remembers their ids. Roots come out
// inactive and the caller must finish the job: resolve the deferred references of its own context,
// then activate. Nothing is rolled back on destruction, so a caller that catches an exception has
// to call Cleanup itself.
class Builder {
public:
    Builder(World& world, SceneId scene) : world_(world), scene_(scene) {}

    /// Builds `node` under `parent` (none: a root of the scene). The built object starts inactive
    /// when it is a root; its own active flag is returned in `active`.
    /// `depth` counts template instances, `childDepth` the children above this node in its own file.
    Object* Build(const Json& node, Object* parent, ReadContext& ctx, const std::string& where, int depth, bool& active,
                  int childDepth = 0)
    {
        // A template that contains itself is stopped here, because each nested instance adds one
        // to `depth`. LoadTemplate cannot notice such a cycle, as it parses a single file.
        // `childDepth` restarts at 0 inside each template, so the two limits together bound the
        // recursion.
        if (depth > limits::kMaxTemplateDepth)
            throw ContentError(ctx.file, where, "templates nest too deeply: more than " +
                                                    std::to_string(limits::kMaxTemplateDepth) + " instances (a cycle?)");
        if (childDepth > limits::kMaxChildDepth)
            throw ContentError(ctx.file, where, "children nest more than " + std::to_string(limits::kMaxChildDepth) +
                                                    " levels deep");
        if (!node.is_object()) throw ContentError(ctx.file, where, "expected an object node, found " + JsonKind(node));
        CheckKeys(node, kNodeKeys, ctx.file, where);
        if (auto t = node.find("template"); t != node.end()) {
            if (!t->is_string()) throw ContentError(ctx.file, where + "/template", "expected a template path");
            for (const char* k : {"components", "children"}) {
                if (node.contains(k))
                    throw ContentError(ctx.file, where + "/" + k, "a template instance takes overrides, not components or children");
            }
            std::string path = t->get<std::string>();
            if (!resources::Exists(path))
                throw ContentError(ctx.file, where + "/template", "no template at '" + path + "'");
            auto tmpl = resources::LoadTemplate(path);
            bool innerActive = true;
            Object* o = BuildTemplate(*tmpl, parent, depth + 1, innerActive);
            // Values go on in layers: the template's own, then this node's settings, then its
            // overrides. The last two use the outer `ctx`, so object references in them are looked
            // up from the file that places the instance, not from inside the template.
            ApplyObjectSettings(*o, node, ctx, where);
            // Without its own `active` key the instance takes the template root's flag: a template
            // written with `active` false stays inactive unless the node says true.
            active = ReadActive(node, ctx, where, innerActive);
            if (auto ov = node.find("overrides"); ov != node.end()) ApplyOverrides(*o, *ov, ctx, where + "/overrides");
            // A root is left inactive for Spawn or BuildScene to switch on last; its flag travels
            // out through `active`.
            if (parent != nullptr) o->SetActive(active);
            return o;
        }
        if (node.contains("overrides"))
            throw ContentError(ctx.file, where + "/overrides", "overrides belong to template instances");
        Object* o = world_.CreateObjectInactive("Object", scene_);
        if (parent != nullptr) o->SetParent(parent, false);
        if (roots_ != nullptr && parent == nullptr) roots_->push_back(o);
        created_.push_back(o->Id());
        ApplyObjectSettings(*o, node, ctx, where);
        active = ReadActive(node, ctx, where, true);
        if (auto comps = node.find("components"); comps != node.end()) {
            if (!comps->is_array()) throw ContentError(ctx.file, where + "/components", "expected a list");
            for (size_t i = 0; i < comps->size(); ++i) AddComponent(*o, (*comps)[i], ctx, where + "/components/" + std::to_string(i));
        }
        if (auto kids = node.find("children"); kids != node.end()) {
            if (!kids->is_array()) throw ContentError(ctx.file, where + "/children", "expected a list");
            for (size_t i = 0; i < kids->size(); ++i) {
                // `depth` is passed on unchanged, since a child is not in itself a new template
                // instance, while `childDepth` grows by one. The child's own flag can be set at
                // once, because the root above it is still inactive.
                bool childActive = true;
                Object* c =
                    Build((*kids)[i], o, ctx, where + "/children/" + std::to_string(i), depth, childActive, childDepth + 1);
                c->SetActive(childActive);
            }
        }
        return o;
    }

    /// Builds a whole template with its own reference context (paths relative to its root).
    Object* BuildTemplate(const ObjectTemplate& tmpl, Object* parent, int depth, bool& active)
    {
        ReadContext ctx;
        ctx.file = FileOf(tmpl.path);
        Object* root = nullptr;
        // `root` is captured by reference because it is assigned only when Build returns; until
        // then the lookup finds nothing. ResolveDeferred must therefore run after Build, and
        // before this method returns and the variable is gone.
        ctx.findObject = [&root](const std::string& p) { return root != nullptr ? root->Find(p) : nullptr; };
        std::vector<Object*>* savedRoots = roots_;
        // Hides the scene's root list while the template is built; BuildScene adds the finished
        // instance itself.
        roots_ = nullptr;
        root = Build(tmpl.root, parent, ctx, "", depth, active);
        roots_ = savedRoots;
        ctx.ResolveDeferred();
        return root;
    }

    void ApplyOverrides(Object& root, const Json& list, ReadContext& ctx, const std::string& where)
    {
        if (!list.is_array()) throw ContentError(ctx.file, where, "expected a list of overrides");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& ov = list[i];
            std::string at = where + "/" + std::to_string(i);
            if (!ov.is_object()) throw ContentError(ctx.file, at, "expected an override object");
            CheckKeys(ov, kOverrideKeys, ctx.file, at);
            std::string path;
            if (auto p = ov.find("path"); p != ov.end()) {
                if (!p->is_string()) throw ContentError(ctx.file, at + "/path", "expected an object path");
                path = p->get<std::string>();
            }
            Object* target = root.Find(path);
            if (target == nullptr) throw ContentError(ctx.file, at + "/path", "no object at path '" + path + "'");
            if (auto c = ov.find("component"); c != ov.end()) {
                if (!c->is_string()) throw ContentError(ctx.file, at + "/component", "expected a component type");
                const ComponentType* type = ComponentRegistry::Find(c->get<std::string>());
                if (type == nullptr)
                    throw ContentError(ctx.file, at + "/component", "unknown component '" + c->get<std::string>() + "'");
                Component* comp = nullptr;
                // Matches the exact dynamic type and takes the first hit: an override naming a
                // base type does not reach a derived component, and of two components of one type
                // only the first can be overridden.
                for (const auto& existing : target->Components()) {
                    const Component& candidate = *existing;
                    if (std::type_index(typeid(candidate)) == type->type) {
                        comp = existing.get();
                        break;
                    }
                }
                if (comp == nullptr)
                    throw ContentError(ctx.file, at + "/component", "object '" + path + "' has no " + type->name);
                if (auto f = ov.find("fields"); f != ov.end()) {
                    FieldReader r(*f, at + "/fields", ctx);
                    if (!f->is_object()) r.Fail("an object of fields", *f);
                    type->read(*comp, r);
                    r.Finish();
                }
                if (auto e = ov.find("enabled"); e != ov.end()) {
                    if (!e->is_boolean()) throw ContentError(ctx.file, at + "/enabled", "expected true or false");
                    comp->SetEnabled(e->get<bool>());
                }
            } else {
                if (ov.contains("fields") || ov.contains("enabled"))
                    throw ContentError(ctx.file, at, "fields and enabled need a component");
                ApplyObjectSettings(*target, ov, ctx, at);
                if (ov.contains("active")) {
                    bool a = ReadActive(ov, ctx, at, true);
                    if (target == &root) rootActive_ = a;
                    else target->SetActive(a);
                }
            }
        }
    }

    void AddComponent(Object& o, const Json& c, ReadContext& ctx, const std::string& where)
    {
        if (!c.is_object()) throw ContentError(ctx.file, where, "expected a component object");
        CheckKeys(c, kComponentKeys, ctx.file, where);
        auto t = c.find("type");
        if (t == c.end() || !t->is_string()) throw ContentError(ctx.file, where + "/type", "expected a component type name");
        const ComponentType* type = ComponentRegistry::Find(t->get<std::string>());
        if (type == nullptr) throw ContentError(ctx.file, where + "/type", "unknown component '" + t->get<std::string>() + "'");
        Component* comp = o.AddComponentInstance(type->create());
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean()) throw ContentError(ctx.file, where + "/enabled", "expected true or false");
            comp->SetEnabled(e->get<bool>());
        }
        if (auto f = c.find("fields"); f != c.end()) {
            FieldReader r(*f, where + "/fields", ctx);
            if (!f->is_object()) r.Fail("an object of fields", *f);
            type->read(*comp, r);
            r.Finish();
        }
    }

    // Destroys what a failed build left behind. Each id is resolved afresh, so an object already
    // gone is passed over, and an object with a parent is left to go with its root.
    void Cleanup()
    {
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            if (Object* o = world_.Resolve(*it); o != nullptr && o->Parent() == nullptr) world_.DestroyImmediate(o);
        }
    }

    std::vector<Object*>* roots_ = nullptr;
    std::optional<bool> rootActive_;

private:
    World& world_;
    SceneId scene_;
    std::vector<ObjectId> created_;
};

}  // namespace

namespace resources {

// Drops only the cache's hold: an asset or template still referenced elsewhere lives on through
// its shared pointer, and loading its path again makes a second, separate instance. A reference
// returned earlier by SceneIndex must not be used after this, as its vector is destroyed.
void Clear()
{
    auto& c = TheCache();
    c.assets.clear();
    c.templates.clear();
    c.loading.clear();
    c.sceneIndex.reset();
    c.startScene.clear();
}

bool Exists(const std::string& path) { return packaged::Exists(FileOf(path)); }

Json LoadJson(const std::string& path)
{
    std::string file = FileOf(path);
    auto text = packaged::ReadText(file);
    if (!text) throw ContentError(file, "", "missing (no such content file)");
    try {
        return limits::ParseJson(*text, file);
    } catch (const Json::parse_error& e) {
        throw ContentError(file, "", "not JSON (" + std::string(e.what()) + ")");
    } catch (const Json::exception& e) {
        // A number too large for a double (1e400) is an out_of_range, not a parse_error.
        throw ContentError(file, "", "not JSON (" + std::string(e.what()) + ")");
    }
}

// Returns one shared instance per path until Clear. Nested assets load recursively when `read`
// meets a reference. With A naming B and B naming A, the second request for A finds it in
// `loading` but not yet in `assets`, and so throws.
std::shared_ptr<Asset> LoadAsset(const std::string& path)
{
    auto& cache = TheCache();
    if (auto it = cache.assets.find(path); it != cache.assets.end()) return it->second;
    std::string file = FileOf(path);
    if (cache.loading.count(path) != 0) throw ContentError(file, "", "the asset refers back to itself");
    Json j = LoadJson(path);
    if (!j.is_object()) throw ContentError(file, "", "expected an object, found " + JsonKind(j));
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) throw ContentError(file, "/type", "expected the asset's type name");
    const AssetType* type = AssetRegistry::Find(t->get<std::string>());
    if (type == nullptr) throw ContentError(file, "/type", "unknown asset type '" + t->get<std::string>() + "'");
    auto asset = type->create();
    asset->assetPath = path;
    cache.loading.insert(path);
    try {
        ReadContext ctx;
        ctx.file = file;
        FieldReader r(j, "", ctx);
        type->read(*asset, r);
        r.Finish({"type"});
        // Object references wait in `deferred` until a scene or template looks them up. An asset
        // belongs to neither, so nothing could resolve them.
        if (!ctx.deferred.empty()) throw ContentError(file, "", "a data asset cannot refer to scene objects");
    } catch (...) {
        // The mark has to go on failure too; otherwise the next attempt at this path would be
        // reported as a self-reference.
        cache.loading.erase(path);
        throw;
    }
    cache.loading.erase(path);
    cache.assets[path] = asset;
    return asset;
}

// Keeps parsed JSON rather than objects: each spawn walks the tree again and gets objects of its
// own. Templates named inside this one are not opened until it is built.
std::shared_ptr<const ObjectTemplate> LoadTemplate(const std::string& path)
{
    auto& cache = TheCache();
    if (auto it = cache.templates.find(path); it != cache.templates.end()) return it->second;
    auto t = std::make_shared<ObjectTemplate>();
    t->path = path;
    t->root = LoadJson(path);
    if (!t->root.is_object()) throw ContentError(FileOf(path), "", "expected an object node, found " + JsonKind(t->root));
    cache.templates[path] = t;
    return t;
}

namespace {

// Parses into locals and stores them only at the end, so a bad file leaves the cache unset and the
// next call tries again.
void ReadSceneIndex(Cache& cache)
{
    const std::string file = "scenes/index.json";
    Json j = LoadJson("scenes/index");
    auto s = j.is_object() ? j.find("scenes") : j.end();
    if (s == j.end() || !s->is_array()) throw ContentError(file, "/scenes", "expected a list of scene names");
    CheckKeys(j, {"scenes", "start"}, file, "");
    std::vector<std::string> names;
    for (size_t i = 0; i < s->size(); ++i) {
        const Json& entry = (*s)[i];
        // A null keeps its slot as an empty name so that later scenes hold their positions:
        // ["Menu", null, "Level"] gives three entries, with Level at index 2.
        if (entry.is_null()) {
            names.emplace_back();
            continue;
        }
        if (!entry.is_string() || entry.get<std::string>().empty())
            throw ContentError(file, "/scenes/" + std::to_string(i), "expected a scene name or null");
        names.push_back(entry.get<std::string>());
    }
    std::string start;
    if (auto st = j.find("start"); st != j.end()) {
        if (!st->is_string()) throw ContentError(file, "/start", "expected a scene name");
        start = st->get<std::string>();
        // The empty check matters because null slots are stored as empty names, which the search
        // alone would accept.
        if (start.empty() || std::find(names.begin(), names.end(), start) == names.end())
            throw ContentError(file, "/start", "the scene '" + start + "' is not in the list of scenes");
    } else {
        for (const auto& n : names) {
            if (!n.empty()) {
                start = n;
                break;
            }
        }
    }
    cache.sceneIndex = std::move(names);
    cache.startScene = std::move(start);
}

}  // namespace

const std::vector<std::string>& SceneIndex()
{
    auto& cache = TheCache();
    if (!cache.sceneIndex) ReadSceneIndex(cache);
    return *cache.sceneIndex;
}

const std::string& StartScene()
{
    auto& cache = TheCache();
    if (!cache.sceneIndex) ReadSceneIndex(cache);
    return cache.startScene;
}

}  // namespace resources

// Null is a valid way to say no asset. Existence is tested ahead of LoadAsset so that a wrong path
// is reported through the reader of the field that holds it, not as a missing file.
std::shared_ptr<Asset> LoadReferencedAsset(const Json& j, FieldReader& r)
{
    if (j.is_null()) return nullptr;
    if (!j.is_string()) r.Fail("an asset path or null", j);
    std::string path = j.get<std::string>();
    if (!resources::Exists(path)) r.Fail("no asset at '" + path + "'");
    return resources::LoadAsset(path);
}

// A null clears whatever the reference held, which lets an override remove a template set earlier.
// The shared pointer keeps the template alive even after the cache is cleared.
void FieldTraits<TemplateRef>::Read(const Json& j, TemplateRef& out, FieldReader& r)
{
    if (j.is_null()) {
        out.tmpl.reset();
        return;
    }
    if (!j.is_string()) r.Fail("a template path or null", j);
    std::string path = j.get<std::string>();
    if (!resources::Exists(path)) r.Fail("no template at '" + path + "'");
    out.tmpl = resources::LoadTemplate(path);
}

// Builds the copy as an unparented, inactive root and attaches it to the requested parent only
// after the overrides have succeeded, so Cleanup can undo a failed build without touching that
// parent.
Object* Spawn(const ObjectTemplate& tmpl, const SpawnOptions& options)
{
    World& world = World::Current();
    SceneId scene = options.scene;
    // A negative `scene` means unset: the copy goes to the parent's scene, and with no parent the
    // negative value is passed on to the world.
    if (scene < 0 && options.parent != nullptr) scene = options.parent->Scene();
    Builder b(world, scene);
    Object* root = nullptr;
    bool active = true;
    try {
        root = b.BuildTemplate(tmpl, nullptr, 0, active);
        if (options.overrides != nullptr) {
            ReadContext ctx;
            ctx.file = options.overridesFile;
            ctx.findObject = [root](const std::string& p) { return root->Find(p); };
            b.ApplyOverrides(*root, *options.overrides, ctx, "");
            ctx.ResolveDeferred();
        }
    } catch (...) {
        b.Cleanup();
        throw;
    }
    if (b.rootActive_) active = *b.rootActive_;
    // A copy made in play carries the mark the game looks for ("OnScreenJoystick(Clone)").
    root->SetName(root->Name() + "(Clone)");
    // The parent comes first, so the placement is applied where the copy will stay. Activation
    // comes last, when name, place and fields are final.
    if (options.parent != nullptr) root->SetParent(options.parent, false);
    if (options.position) root->SetPosition(*options.position);
    if (options.rotation) root->SetRotation(*options.rotation);
    if (!options.inactive && active) root->SetActive(true);
    return root;
}

Object* Spawn(const TemplateRef& tmpl, const SpawnOptions& options)
{
    if (!tmpl.tmpl) throw ContentError("<code>", "", "spawn of an empty template reference");
    return Spawn(*tmpl.tmpl, options);
}

Object* Spawn(const std::string& templatePath, const SpawnOptions& options)
{
    // The temporary shared pointer lasts until Spawn returns, so the template survives the build
    // even if the cache lets go of it.
    return Spawn(*resources::LoadTemplate(templatePath), options);
}

// Builds every listed object, then resolves references, then activates. An object may thus refer
// to one that stands later in the list, and no root becomes active in a half-built scene.
void BuildScene(World& world, const std::string& name, SceneId scene)
{
    std::string path = "scenes/" + name;
    Json j = resources::LoadJson(path);
    ReadContext ctx;
    ctx.file = FileOf(path);
    if (!j.is_object()) throw ContentError(ctx.file, "", "expected a scene object, found " + JsonKind(j));
    CheckKeys(j, {"objects"}, ctx.file, "");
    auto objs = j.find("objects");
    if (objs == j.end() || !objs->is_array()) throw ContentError(ctx.file, "/objects", "expected a list of objects");
    Builder b(world, scene);
    std::vector<Object*> roots;
    std::vector<bool> activeFlags;
    b.roots_ = &roots;
    // `Door/Handle` is split at the first slash: the root named Door is found, then Handle is
    // looked up from it. Only the first root with a matching name is tried, so with two Doors the
    // second cannot be reached by path.
    ctx.findObject = [&roots](const std::string& p) -> Object* {
        size_t slash = p.find('/');
        std::string first = p.substr(0, slash);
        for (Object* r : roots) {
            if (r->Name() == first) return slash == std::string::npos ? r : r->Find(p.substr(slash + 1));
        }
        return nullptr;
    };
    try {
        for (size_t i = 0; i < objs->size(); ++i) {
            bool active = true;
            b.rootActive_.reset();
            Object* o = b.Build((*objs)[i], nullptr, ctx, "/objects/" + std::to_string(i), 0, active);
            if (b.rootActive_) active = *b.rootActive_;
            // Build has already listed a plain root through `roots_`, before reading its
            // components; a template instance is added here.
            if (std::find(roots.begin(), roots.end(), o) == roots.end()) roots.push_back(o);
            activeFlags.resize(roots.size(), true);
            // Keeps `activeFlags` parallel to `roots`. With A active and B written as inactive
            // they are {A, B} and {true, false}, so the last loop switches on A alone.
            activeFlags[std::find(roots.begin(), roots.end(), o) - roots.begin()] = active;
        }
        ctx.ResolveDeferred();
    } catch (...) {
        // Ids, not pointers: cleaning up frees the objects the pointers name.
        std::vector<ObjectId> ids;
        for (Object* r : roots) ids.push_back(r->Id());
        b.Cleanup();
        for (ObjectId id : ids) {
            if (Object* r = world.Resolve(id)) world.DestroyImmediate(r);
        }
        throw;
    }
    for (size_t i = 0; i < roots.size(); ++i) {
        if (activeFlags[i]) roots[i]->SetActive(true);
    }
}

}  // namespace uv
