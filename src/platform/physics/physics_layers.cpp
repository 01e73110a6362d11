/*
 * Reads which physics layers have names and which pairs of them meet, and answers the layer calls
 * of Physics. Parse checks the JSON strictly, fills in the names first and then applies the pairs,
 * since a pair may refer to a layer by name. The resulting table holds one mask per layer and is
 * kept symmetric by Set. The Physics functions work on the table held by the current world's
 * PhysicsWorld, so they need a current world.
 */
#include "platform/physics/physics_layers.h"

#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace uv {
namespace {

std::string Quote(const Json& j)
{
    // Strings appear in single quotes in error messages, other values as their JSON text.
    return j.is_string() ? "'" + j.get<std::string>() + "'" : j.dump();
}

/// Reads one side of a pair: a layer name, a number 0 to 31 or "*"; the result is a mask.
LayerMask ReadSide(const Json& j, const LayerTable& table, const std::string& file, const std::string& where)
{
    // Read as a 64-bit number and checked before narrowing, so that 4294967296 is refused instead
    // of turning into layer 0.
    if (j.is_number_integer()) {
        long long n = j.get<long long>();
        if (n < 0 || n >= kLayerCount)
            throw ContentError(file, where, "expected a layer number 0 to 31, found " + j.dump());
        return LayerBit(static_cast<int>(n));
    }
    if (j.is_string()) {
        std::string name = j.get<std::string>();
        // Cannot clash with a real layer, as Parse refuses "*" as a name.
        if (name == "*") return kAllLayers;
        int layer = table.Find(name);
        if (layer < 0)
            throw ContentError(file, where, "expected a layer named in /layers, found '" + name + "'");
        return LayerBit(layer);
    }
    throw ContentError(file, where, "expected a layer name, a layer number or \"*\", found " + JsonKind(j));
}

void ApplyPairs(const Json& root, const char* key, bool collide, LayerTable& table, const std::string& file)
{
    auto it = root.find(key);
    // Both lists are optional; a missing one leaves the table as it is.
    if (it == root.end()) return;
    std::string base = std::string("/") + key;
    if (!it->is_array())
        throw ContentError(file, base, "expected a list of layer pairs, found " + JsonKind(*it));
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& pair = (*it)[i];
        // The path of the entry within the file, for messages: the second side of the third
        // ignored pair is "/ignore/2/1".
        std::string where = base + "/" + std::to_string(i);
        if (!pair.is_array() || pair.size() != 2)
            throw ContentError(file, where, "expected a pair of layers [a, b], found " + Quote(pair));
        LayerMask a = ReadSide(pair[0], table, file, where + "/0");
        LayerMask b = ReadSide(pair[1], table, file, where + "/1");
        // Each side is a mask, so the pair stands for every combination of the two: ["*", 3] sets
        // layer 3 against all 32 layers.
        for (int x = 0; x < kLayerCount; ++x) {
            if ((a & LayerBit(x)) == 0) continue;
            for (int y = 0; y < kLayerCount; ++y) {
                if ((b & LayerBit(y)) != 0) table.Set(x, y, collide);
            }
        }
    }
}

}  // namespace

LayerTable::LayerTable()
{
    // All pairs meet at first, so a file needs to list only the exceptions.
    masks_.fill(kAllLayers);
}

void LayerTable::Set(int a, int b, bool collide)
{
    // Both directions are written, so Collide(a, b) and Collide(b, a) agree: Set(2, 5, false)
    // clears bit 5 of masks_[2] and bit 2 of masks_[5]. Index wraps numbers outside 0 to 31 (33
    // would change layer 1), so callers must check the range first.
    size_t x = Index(a), y = Index(b);
    if (collide) {
        masks_[x] |= 1u << y;
        masks_[y] |= 1u << x;
    } else {
        masks_[x] &= ~(1u << y);
        masks_[y] &= ~(1u << x);
    }
}

int LayerTable::Find(std::string_view name) const
{
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (names_[Index(i)] == name) return i;
    }
    return -1;
}

LayerTable LayerTable::Parse(const Json& j, const std::string& file)
{
    if (!j.is_object()) throw ContentError(file, "", "expected an object, found " + JsonKind(j));
    // Unknown keys are errors, so a misspelt "ignore" is reported and not silently skipped.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "layers" && it.key() != "ignore" && it.key() != "collide")
            throw ContentError(file, "/" + it.key(),
                               "unknown key '" + it.key() + "' (expected layers, ignore, collide)");
    }
    LayerTable table;
    auto layers = j.find("layers");
    if (layers == j.end()) throw ContentError(file, "/layers", "missing: the names of the layers");
    if (!layers->is_object())
        throw ContentError(file, "/layers",
                           "expected an object of layer names and numbers, found " + JsonKind(*layers));
    for (auto it = layers->begin(); it != layers->end(); ++it) {
        std::string where = "/layers/" + it.key();
        if (it.key().empty() || it.key() == "*")
            throw ContentError(file, where, "a layer needs a name other than \"*\"");
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() >= kLayerCount)
            throw ContentError(file, where, "expected a layer number 0 to 31, found " + it->dump());
        int n = it->get<int>();
        // A number can carry one name only; a second would overwrite the first and leave it
        // unknown to Find.
        if (!table.names_[Index(n)].empty())
            throw ContentError(
                file, where,
                "layer " + std::to_string(n) + " is already named '" + table.names_[Index(n)] + "'");
        table.names_[Index(n)] = it.key();
    }
    // The order matters: "collide" comes last and wins. Ignoring ["*", "*"] and then colliding [0,
    // 1] leaves layers 0 and 1 meeting each other and nothing else.
    ApplyPairs(j, "ignore", false, table, file);
    ApplyPairs(j, "collide", true, table, file);
    return table;
}

// ---- Physics: layers ---------------------------------------------------------------------------

void Physics::LoadLayers(const std::string& path)
{
    World::Current().Service<PhysicsWorld>().LoadLayers(path);
}

int Physics::NameToLayer(std::string_view name)
{
    return World::Current().Service<PhysicsWorld>().Layers().Find(name);
}

std::string Physics::LayerToName(int layer)
{
    // Checked here because Name wraps its index: 32 would return the name of layer 0.
    if (layer < 0 || layer >= kLayerCount) return "";
    return World::Current().Service<PhysicsWorld>().Layers().Name(layer);
}

LayerMask Physics::GetMask(std::initializer_list<std::string_view> names)
{
    const LayerTable& table = World::Current().Service<PhysicsWorld>().Layers();
    LayerMask mask = 0;
    for (std::string_view name : names) {
        int layer = table.Find(name);
        if (layer < 0) log::Error("Physics::GetMask: no layer is named '" + std::string(name) + "'");
        mask |= LayerBit(layer);
    }
    return mask;
}

bool Physics::GetLayerCollision(int a, int b)
{
    // A number out of range counts as not colliding and is not logged, while the setter logs it
    // and changes nothing.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return World::Current().Service<PhysicsWorld>().Layers().Collide(a, b);
}

void Physics::SetLayerCollision(int a, int b, bool collide)
{
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        log::Error("Physics::SetLayerCollision: layers are 0 to 31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    World::Current().Service<PhysicsWorld>().SetLayerCollision(a, b, collide);
}

}  // namespace uv
