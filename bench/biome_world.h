#pragma once
// The first biome built into a fresh world from the shipped content, as the benchmarks start it.
#include <memory>

#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

/// A world holding Biome_1 (build index 8) as its active scene, from random seed 7.
inline std::unique_ptr<uv::World> NewBiomeWorld()
{
    uv::packaged::SetRoot(UV_SOURCE_DIR "/content");
    uv::resources::Clear();
    uv::Random::Seed(7);
    auto world = std::make_unique<uv::World>();
    const uv::SceneId scene = world->CreateScene("Biome_1", 8);
    world->SetActiveScene(scene);
    uv::BuildScene(*world, "Biome_1", scene);
    return world;
}
