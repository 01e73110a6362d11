#pragma once
// The root of the game's long-lived services. The first game manager marks its object persistent
// and adds to it, in this order, the interface manager, the inventory manager, the input manager
// and the level-progress manager; a later game manager destroys its whole object.
//
// The interface manager lives in this library and is added directly. The other three belong to
// libraries built on top of this one, so each registers how it is added under its own slot
// (`RegisterService`, usually from a static initialiser in its source file); `init` walks the
// slots in their fixed order and skips the ones nobody registered.
#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class GameManager : public uv::Component {
public:
    /// The services the game manager adds after the interface manager, in the order they are added.
    enum class Service { InventoryManager = 1, InputManager = 2, LevelsProgressManager = 3 };
    /// Adds one service to the game manager's object and initialises it.
    using ServiceAdder = std::function<void(GameManager& manager, uv::Object& object)>;

    // Settings the inventory takes when the game manager adds it. Their record types belong to the
    // item library above this one, so they are held as plain assets and the inventory checks them.
    /// The loot observer every dropped item shares.
    uv::AssetRef<uv::Asset> DefaultGeneralInvetoryObserver;
    uv::AssetRef<uv::Asset> DefaultPickaxeInvetoryObserver;
    uv::AssetRef<uv::Asset> DefaultWeaponInvetoryObserver;
    uv::AssetRef<uv::Asset> DefaultSpecialInvetoryObserver;
    /// The pickaxe and the two weapons a new game starts with.
    uv::AssetRef<uv::Asset> DefaultPickaxe;
    std::array<uv::AssetRef<uv::Asset>, 2> DefalutWeapons;

    template <class V>
    void fields(V& v)
    {
        v("_isPause", _isPause);
        v("DefaultGeneralInvetoryObserver", DefaultGeneralInvetoryObserver);
        v("DefaultPickaxeInvetoryObserver", DefaultPickaxeInvetoryObserver);
        v("DefaultWeaponInvetoryObserver", DefaultWeaponInvetoryObserver);
        v("DefaultSpecialInvetoryObserver", DefaultSpecialInvetoryObserver);
        v("DefaultPickaxe", DefaultPickaxe);
        v("DefalutWeapons", DefalutWeapons);
    }

    /// The current game manager, or none.
    static GameManager* current() { return current_.Get(); }

    /// Registers (or replaces) how a service is added. Returns true, for use in static initialisers.
    static bool RegisterService(Service slot, std::string name, ServiceAdder adder);
    /// Forgets the adder of a slot (tests put their own services in and take them out again).
    static void UnregisterService(Service slot);
    /// True when a slot has an adder.
    static bool HasService(Service slot);

    /// Adds the services to this object, in order.
    void init();

    bool IsPause() const { return _isPause; }
    void IsPause(bool value) { _isPause = value; }

protected:
    void Awake() override;

private:
    struct Entry {
        std::string name;
        ServiceAdder adder;
    };
    static std::map<Service, Entry>& Services();
    static inline uv::Ref<GameManager> current_;

    bool _isPause = false;
};
