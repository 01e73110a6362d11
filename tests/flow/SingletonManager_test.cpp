// One current instance per service class; a second one removes only itself.
#include "flow/SingletonManager.h"

#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace {

// Checks, on an empty Service, that the first component to run init becomes current, that a later
// one loses only its component, and that destroying the holder's object leaves no current
// instance.
class Service : public SingletonManager<Service> {};

class SingletonTest : public WorldTest {};

TEST_F(SingletonTest, FirstInstanceWinsAndALaterOneRemovesOnlyItself)
{
    uv::Object* a = world->CreateObject("A");
    auto* first = a->AddComponent<Service>();
    first->init();
    EXPECT_EQ(Service::current(), first);
    first->init();
    EXPECT_EQ(Service::current(), first) << "init twice changes nothing";

    uv::Object* b = world->CreateObject("B");
    auto* second = b->AddComponent<Service>();
    second->init();
    // The second component is looked up after a frame has run, not straight after init.
    Frames(1);
    EXPECT_EQ(Service::current(), first);
    EXPECT_EQ(b->GetComponent<Service>(), nullptr) << "the second component is gone";
    EXPECT_TRUE(uv::ObjectRef(b)) << "its object stays";

    world->Destroy(a);
    Frames(1);
    EXPECT_EQ(Service::current(), nullptr) << "a destroyed instance is no longer current";
}

}  // namespace
