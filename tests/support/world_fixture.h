#pragma once
// A fresh world per test, reading the game's content folder (or another one), with helpers to run
// frames and seconds and to load scenes and templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

class WorldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit WorldTest(const std::string& contentRoot = UV_SOURCE_DIR "/content")
    {
        uv::packaged::SetRoot(contentRoot);
        uv::resources::Clear();
        uv::Random::Seed(12345);
        world = std::make_unique<uv::World>();
    }
    ~WorldTest() override
    {
        world.reset();
        uv::resources::Clear();
    }

    void Frames(int n, float dt = kFrame)
    {
        for (int i = 0; i < n; ++i) world->Step(dt);
    }
    void Seconds(float s, float dt = kFrame) { world->Advance(s, dt); }

    /// Builds scenes/<name>.json into a new active scene.
    uv::SceneId LoadScene(const std::string& name)
    {
        uv::SceneId id = world->CreateScene(name);
        world->SetActiveScene(id);
        uv::BuildScene(*world, name, id);
        return id;
    }
    uv::Object* Spawn(const std::string& templatePath, const uv::SpawnOptions& options = {})
    {
        return uv::Spawn(templatePath, options);
    }

    std::unique_ptr<uv::World> world;
};
