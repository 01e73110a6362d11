#pragma once
// Places one chest, picked by weight from its list, where it stands when it first runs.
#include <vector>

#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "world/chestChances.h"

class chestSpawner : public uv::Component {
public:
    std::vector<chestChances> ChestToSpawn;

    template <class V>
    void fields(V& v)
    {
        v("ChestToSpawn", ChestToSpawn);
    }
    static void operations(uv::Operations<chestSpawner>& ops);

    /// Draws x in [0, sum of the chances] and returns the template of the first entry whose
    /// running sum exceeds x; none for an empty list or when x is the sum itself.
    uv::TemplateRef SpawnChest() const;
    /// Authoring aid: logs the name of a picked chest template.
    void TestDrop();

protected:
    void Start() override;
};
