/*
 * Keeps one current manager and fills its object with services. Adders collect in a static map by
 * slot, even before a manager exists. The first manager to awake claims current_, marks its object
 * persistent and runs init, while a later one destroys its own object.
 */
#include "flow/GameManager.h"

#include <exception>

#include "flow/UIManager.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

UV_REGISTER_COMPONENT(GameManager);

// Built on first use, so static initialisers in other source files can register in whatever order
// they run.
std::map<GameManager::Service, GameManager::Entry>& GameManager::Services()
{
    static std::map<Service, Entry> services;
    return services;
}

bool GameManager::RegisterService(Service slot, std::string name, ServiceAdder adder)
{
    Services()[slot] = Entry{std::move(name), std::move(adder)};
    return true;
}

void GameManager::UnregisterService(Service slot)
{
    Services().erase(slot);
}

bool GameManager::HasService(Service slot)
{
    return Services().count(slot) != 0;
}

void GameManager::Awake()
{
    GameManager* now = current_.Get();
    if (now == nullptr) {
        // Set before init, so that services being added already find this manager through
        // current().
        current_ = this;
        GetObject().GetWorld().MarkPersistent(&GetObject());
        init();
    } else if (now != this) {
        GetObject().GetWorld().Destroy(&GetObject());
    }
}

void GameManager::init()
{
    uv::Object& object = GetObject();
    if (object.GetComponent<UIManager>() == nullptr) {
        object.AddComponent<UIManager>()->init();
    }
    // A copy: an adder may register further services without disturbing this walk.
    const auto services = Services();
    // The map walks its keys in ascending order, so slots run 1, 2, 3 however they were
    // registered.
    for (const auto& [slot, entry] : services) {
        if (!entry.adder) continue;
        try {
            entry.adder(*this, object);
        } catch (const std::exception& e) {
            // Broken content of one service must not keep the others from starting.
            uv::log::Error("GameManager: adding " + entry.name + " failed: " + e.what());
        }
    }
}
