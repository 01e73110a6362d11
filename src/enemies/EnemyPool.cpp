/*
 * Keeps inactive enemies and trail pieces in two queues, so that they can be reused instead of
 * spawned. Awake fills both, the getters take from the front and the store methods add to the
 * back. What a getter returns is still inactive: the caller places it and then activates it, as
 * LayTrail does. When a queue runs out, a new object is spawned if a template is set.
 */
#include "enemies/EnemyPool.h"

#include <string>

#include "enemies/EnemyController.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "world/FloorsManager.h"
#include "world/PlayerFloor.h"

UV_REGISTER_COMPONENT(EnemyPool);

namespace {

/// Content path of the stats an enemy template gives its controller ("" when it gives none): its
/// root's own controller settings, else its overrides of the root, else the template it instances.
std::string StatsPathOf(const uv::Json& node, int depth = 0)
{
    // Templates can instance one another, so the depth limit ends a chain that loops.
    if (depth > 8 || !node.is_object()) return "";
    auto statsIn = [](const uv::Json& fields) -> std::string {
        auto s = fields.find("enemyStats");
        return s != fields.end() && s->is_string() ? s->get<std::string>() : "";
    };
    // Overrides are looked at before the node's own components, so an override that names stats
    // wins.
    if (auto ov = node.find("overrides"); ov != node.end() && ov->is_array()) {
        for (const auto& o : *ov) {
            if (o.value("path", std::string("?")) != "" || o.value("component", std::string()) != "EnemyController")
                continue;
            if (auto f = o.find("fields"); f != o.end()) {
                if (std::string p = statsIn(*f); !p.empty()) return p;
            }
        }
    }
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        for (const auto& c : *comps) {
            if (c.value("type", std::string()) != "EnemyController") continue;
            // The first EnemyController with fields ends the search, even if it names no stats;
            // the instanced template is then not asked.
            if (auto f = c.find("fields"); f != c.end()) return statsIn(*f);
        }
    }
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
        return StatsPathOf(uv::resources::LoadTemplate(t->get<std::string>())->root, depth + 1);
    }
    return "";
}

}  // namespace

void EnemyPool::Awake()
{
    init();
    // Only the current pool fills itself. With StarSize 3 and four enemy templates it stores
    // twelve enemies and, if a trail template is set, three pieces.
    if (current() != this || !IsPoolActive) return;
    for (int32_t pass = 0; pass < StarSize; ++pass) {
        for (const auto& tmpl : Enemies) {
            if (uv::Object* e = Create(tmpl)) StoreEnemy(*e);
        }
        if (trailObject) {
            uv::SpawnOptions options;
            options.inactive = true;
            options.scene = GetObject().Scene();
            StoreTrail(*uv::Spawn(trailObject, options));
        }
    }
}

uv::Object* EnemyPool::Create(const uv::TemplateRef& tmpl)
{
    if (!tmpl) return nullptr;
    uv::SpawnOptions options;
    options.inactive = true;
    options.scene = GetObject().Scene();
    uv::Object* e = uv::Spawn(tmpl, options);
    FloorsManager* floor = PlayerFloor();
    // A new enemy is registered with the player's floor, if there is one, while it is still
    // inactive.
    if (auto* ec = e->GetComponent<EnemyController>(); ec != nullptr && floor != nullptr) floor->AddEnemy(*ec);
    return e;
}

void EnemyPool::StoreEnemy(uv::Object& g)
{
    enemyPool.emplace_back(g);
    g.SetActive(false);
}

void EnemyPool::StoreTrail(uv::Object& g)
{
    trailPool.emplace_back(g);
    g.SetActive(false);
}

uv::Object* EnemyPool::GetEnemy()
{
    while (!enemyPool.empty()) {
        uv::ObjectRef first = enemyPool.front();
        enemyPool.pop_front();
        // The queue holds references, not ownership, so an entry may point to nothing by now and
        // is dropped.
        if (!first) continue;  // destroyed while stored
        uv::log::Info("GetBack");
        uv::log::Info(first->Name());
        return first.Get();
    }
    if (Enemies.empty()) return nullptr;
    uv::Object* e = Create(Enemies[static_cast<size_t>(uv::Random::Range(0, static_cast<int>(Enemies.size())))]);
    if (e == nullptr) return nullptr;
    e->SetActive(false);
    uv::log::Info("instantiate");
    uv::log::Info(e->Name());
    return e;
}

// Compares stats paths, as an enemy does not carry its template here. A wrong enemy goes to the
// back, so the next try sees another: with the wanted kind sixth in the queue, five tries return
// null and the next call finds it. Callers must expect null, also for a target without stats.
uv::Object* EnemyPool::GetEnemy(const uv::TemplateRef& target)
{
    const std::string wanted = target ? StatsPathOf(target.tmpl->root) : "";
    for (int tries = 0; tries < 5; ++tries) {
        uv::Object* e = GetEnemy();
        if (e == nullptr) return nullptr;
        uv::log::Info(e->Name());
        uv::log::Info(target ? target.tmpl->path : "none");
        const auto* ec = e->GetComponent<EnemyController>();
        if (ec != nullptr && ec->enemyStats && !wanted.empty() && ec->enemyStats->assetPath == wanted) return e;
        StoreEnemy(*e);
    }
    return nullptr;
}

void EnemyPool::LayTrail(uv::Object* body)
{
    EnemyPool* pool = current();
    uv::Object* piece = pool != nullptr && body != nullptr ? pool->GetTrail() : nullptr;
    if (piece == nullptr) return;
    // Placed before it is activated, so it never shows up at its previous spot.
    piece->SetPosition(body->Position());
    piece->SetActive(true);
}

uv::Object* EnemyPool::GetTrail()
{
    while (!trailPool.empty()) {
        uv::ObjectRef first = trailPool.front();
        trailPool.pop_front();
        if (first) return first.Get();
    }
    if (!trailObject) return nullptr;
    uv::SpawnOptions options;
    options.inactive = true;
    options.scene = GetObject().Scene();
    return uv::Spawn(trailObject, options);
}

// A destroyed enemy keeps its entry until GetEnemy reaches it, so the queue's size can be higher
// than this count.
int32_t EnemyPool::StoredEnemies() const
{
    int32_t n = 0;
    for (const uv::ObjectRef& e : enemyPool) {
        if (e) ++n;
    }
    return n;
}

bool EnemyPool::PoolHasEnemies() const
{
    uv::log::Info(std::to_string(enemyPool.size()));
    return !enemyPool.empty();
}
