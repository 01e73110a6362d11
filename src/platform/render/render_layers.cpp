// Sorting layers from content and the drawing order of sprite renderers.
#include <algorithm>
#include <map>
#include <set>

#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/render/render_internal.h"
#include "platform/tilemap/tilemap.h"

namespace uv::render {
namespace {
// The loader takes the path without its extension; the second constant is the name shown in
// errors.
constexpr const char* kLayersPath = "render/sorting_layers";
constexpr const char* kLayersFile = "render/sorting_layers.json";

std::vector<std::string> ReadLayers() { return ParseSortingLayers(resources::LoadJson(kLayersPath), kLayersFile); }

// Keyed by content root. Map nodes do not move on insertion, so references handed out by
// SortingLayers stay valid when another root is added.
std::map<std::string, std::vector<std::string>>& LayerCache()
{
    static std::map<std::string, std::vector<std::string>> cache;
    return cache;
}
}  // namespace

std::vector<std::string> ParseSortingLayers(const Json& j, const std::string& file)
{
    if (!j.is_object()) throw ContentError(file, "", "expected an object, found " + JsonKind(j));
    // Unknown keys are refused before the list is looked up, so a misspelt "layers" is reported
    // under the name actually written.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "layers")
            throw ContentError(file, "/" + it.key(), "unknown field '" + it.key() + "'");
    }
    auto list = j.find("layers");
    if (list == j.end() || !list->is_array() || list->empty())
        throw ContentError(file, "/layers", "expected a list of layer names, back to front");
    std::vector<std::string> layers;
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& name = (*list)[i];
        const std::string where = "/layers/" + std::to_string(i);
        if (!name.is_string() || name.get<std::string>().empty())
            throw ContentError(file, where, "expected a layer name, found " + JsonKind(name));
        // Names must be unique because a layer's position in the list is its depth, and a lookup
        // stops at the first match.
        if (!seen.insert(name.get<std::string>()).second)
            throw ContentError(file, where, "layer '" + name.get<std::string>() + "' is listed twice");
        layers.push_back(name.get<std::string>());
    }
    // LayerIndexFor falls back to this name and relies on finding it.
    if (seen.count("Default") == 0)
        throw ContentError(file, "/layers", "the layer 'Default' is missing");
    return layers;
}

const std::vector<std::string>& SortingLayers()
{
    auto& cache = LayerCache();
    const std::string root = packaged::Root().string();
    auto it = cache.find(root);
    // The file is parsed before anything is inserted, so a ContentError leaves no entry behind and
    // the next call reads the file again.
    if (it == cache.end()) it = cache.emplace(root, ReadLayers()).first;
    return it->second;
}

int SortingLayerIndex(std::string_view name)
{
    const auto& layers = SortingLayers();
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

int LayerIndexFor(RenderState& state, const std::string& layer)
{
    int index = SortingLayerIndex(layer);
    if (index >= 0) return index;
    // The insertion succeeds only for a name new to this state, so a renderer that is looked up
    // each frame does not repeat the warning.
    if (state.warnedLayers.insert(layer).second)
        log::Warn("sprite renderer on unknown sorting layer '" + layer + "': drawn on 'Default'");
    return SortingLayerIndex("Default");
}

std::vector<Component*> DrawOrder(World& world)
{
    auto* state = world.FindService<RenderState>();
    // Without a render state the result is empty, tile layers included.
    if (state == nullptr) return {};
    struct Entry {
        Component* item;
        int layer;
        int order;
        float y;
    };
    std::vector<Entry> entries;
    entries.reserve(state->renderers.size());
    for (ComponentId id : state->renderers) {
        // Handles are resolved anew on each call; the cast passes null through, so one that
        // resolves to nothing is skipped.
        auto* r = dynamic_cast<SpriteRenderer*>(world.Resolve(id));
        if (r == nullptr || !r->IsActiveAndEnabled()) continue;
        entries.push_back(
            {r, LayerIndexFor(*state, r->sortingLayer), r->sortingOrder, r->GetObject().Position().y});
    }
    // Tile layers must be appended after the sprites: the stable sort keeps this order on full
    // ties, which puts them on top.
    for (Tilemap* t : world.FindAll<Tilemap>()) {
        if (!t->visible) continue;
        entries.push_back(
            {t, LayerIndexFor(*state, t->sortingLayer), t->sortingOrder, t->GetObject().Position().y});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // The greater y comes first and is covered by later items: with equal layer and order, an
        // object at y 5 is drawn before one at y 2.
        return a.y > b.y;
    });
    std::vector<Component*> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(e.item);
    return out;
}

}  // namespace uv::render
