/*
 * On start, makes one weighted pick from the list and spawns it at this object's position and in
 * its scene, while TestDrop makes a fresh pick and only logs its name.
 */
#include "world/chestSpawner.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/random.h"

UV_REGISTER_COMPONENT(chestSpawner);

namespace {
std::string TemplateName(const uv::TemplateRef& t)
{
    if (!t) return "no chest";
    auto name = t.tmpl->root.find("name");
    return name != t.tmpl->root.end() && name->is_string() ? name->get<std::string>() : t.tmpl->path;
}
}  // namespace

void chestSpawner::operations(uv::Operations<chestSpawner>& ops)
{
    ops.Add("TestDrop", &chestSpawner::TestDrop);
}

uv::TemplateRef chestSpawner::SpawnChest() const
{
    float sum = 0;
    for (const chestChances& c : ChestToSpawn) sum += c.chance;
    const float x = uv::Random::Range(0.0f, sum);
    float running = 0;
    for (const chestChances& c : ChestToSpawn) {
        running += c.chance;
        // With chances 1 and 3, x = 0.5 takes the first entry and x = 1 the second, since 1 > 1
        // fails; a leading zero chance is skipped even at x = 0.
        if (running > x) return c.Chest;
    }
    return {};
}

void chestSpawner::TestDrop()
{
    uv::log::Info(TemplateName(SpawnChest()));
}

void chestSpawner::Start()
{
    const uv::TemplateRef chest = SpawnChest();
    if (!chest) return;
    uv::SpawnOptions options;
    options.position = GetObject().Position();
    options.rotation = 0.0f;
    options.scene = GetObject().Scene();
    uv::Spawn(chest, options);
}
