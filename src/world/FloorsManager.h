#pragma once
// One floor of a biome, on the floor's root object: where the player starts on it, its enemies and
// the candidate rocks one of which hides its ladder. Entering the floor (ResetLevel) brings every
// enemy back and hides the ladder under one candidate drawn at random.
//
// A floor whose map is built when the scene starts (a TiledMap below the floor) cannot name the
// map's objects in its settings, since they do not exist yet when the scene is read: it names them
// by path instead (SpawnPointPath, LadderOresPath), and they are looked up once the map is built.
// Candidate rocks left unlisted are then all the rocks under LadderOresParent (SetOres).
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "vocabulary/IEnemyEntity.h"
#include "vocabulary/IEnemyFloor.h"

class OreController;

class FloorsManager : public uv::Component, public IEnemyFloor {
public:
    /// A label.
    std::string FloorName;
    /// Where the player is placed on entering the floor.
    uv::ObjectRef SpawnPoint;
    /// Working values of the closest-enemy search.
    float closeDis = 0;
    float actDis = 0;
    /// Parent of the candidate ladder rocks.
    uv::ObjectRef LadderOresParent;
    /// The candidate ladder rocks.
    std::vector<uv::Ref<OreController>> LadderOres;
    /// The ladder spawned on the chosen rock.
    uv::TemplateRef LadderObject;
    /// Paths from the floor's object of the spawn point and of the rocks' parent, used while those
    /// are not set (objects of a map that is built when the scene starts).
    std::string SpawnPointPath;
    std::string LadderOresPath;

    template <class V>
    void fields(V& v)
    {
        v("FloorName", FloorName);
        v("SpawnPoint", SpawnPoint);
        v("closeDis", closeDis);
        v("actDis", actDis);
        v("LadderOresParent", LadderOresParent);
        v("LadderOres", LadderOres);
        v("LadderObject", LadderObject);
        v("SpawnPointPath", SpawnPointPath);
        v("LadderOresPath", LadderOresPath);
    }
    static void operations(uv::Operations<FloorsManager>& ops);

    /// SetEnemies, then every enemy is activated and reset; then, with candidates, the ladder is
    /// spawned on one drawn uniformly among them.
    void ResetLevel();
    /// LevelEnemies = every IEnemyEntity component under the floor, inactive ones included.
    void SetEnemies();
    /// Adds an enemy (a component implementing IEnemyEntity) unless it is listed already.
    void AddEnemy(uv::Component& enemy);
    /// Adds an enemy and takes it off the list of every other floor of the world: an enemy brought
    /// out for this floor counts for this floor alone.
    void TakeEnemy(uv::Component& enemy);
    /// The floor's enemies that still exist, in list order.
    std::vector<IEnemyEntity*> LevelEnemies() const;
    IEnemyEntity* ClosestEnemyController(uv::Vec2 t, float maxDis) override;
    /// Logs the object name of every enemy of the floor.
    void CheckEnemies();
    /// LadderOres = every rock under LadderOresParent, inactive ones included.
    void SetOres();

    /// The spawn point (looked up by path when not set), or none.
    uv::Object* GetSpawnPoint();
    /// The ladder placed by the last ResetLevel, or none.
    uv::Object* Ladder() const { return ladder_.Get(); }

protected:
    /// A floor that goes is no longer the player's floor.
    void OnDestroy() override;

private:
    /// Finds the objects named by path once the floor's map exists.
    void ResolveMapObjects();
    static uv::Vec2 PositionOf(const IEnemyEntity& enemy, const uv::Component& component);

    std::vector<uv::ComponentId> levelEnemies_;
    uv::ObjectRef ladder_;
};
