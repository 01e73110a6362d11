// A name content uses belongs to the first type registered under it: a second component or data-asset
// type under a taken name is refused with one error naming both types, and content keeps the first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/content/registry.h"
#include "platform/core/log.h"

// Two folders each with a class of the same name, both registered under their class name.
namespace mine {
class Lamp : public uv::Component {};
class Ore : public uv::Asset {
public:
    template <class V>
    void fields(V&)
    {
    }
};
}  // namespace mine
namespace camp {
class Lamp : public uv::Component {};
class Ore : public uv::Asset {
public:
    template <class V>
    void fields(V&)
    {
    }
};
}  // namespace camp

namespace {

struct TakenCase {
    const char* kind;
    const char* name;
    std::function<bool()> first;
    std::function<bool()> second;
    // True when what content gets under the name is of the first type.
    std::function<bool()> firstKept;
};

void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.kind; }

class TakenNameTest : public ::testing::TestWithParam<TakenCase> {};

TEST_P(TakenNameTest, TheSecondTypeIsRefusedWithBothNamedAndTheFirstStays)
{
    const TakenCase& c = GetParam();
    uv::log::Capture log;
    ASSERT_TRUE(c.first());
    EXPECT_TRUE(c.first()) << "the same type again is no conflict";
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_FALSE(c.second());
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0];
    EXPECT_NE(line.find(std::string(c.kind) + " name '" + c.name + "'"), std::string::npos) << line;
    EXPECT_NE(line.find("mine::"), std::string::npos) << line;
    EXPECT_NE(line.find("camp::"), std::string::npos) << line;
    EXPECT_LT(line.find("mine::"), line.find("camp::")) << "the holder comes first: " << line;
    EXPECT_TRUE(c.firstKept());
}

bool MineLampKept()
{
    const uv::ComponentType* type = uv::ComponentRegistry::Find("RegistryTestLamp");
    if (type == nullptr) return false;
    std::unique_ptr<uv::Component> made = type->create();
    // The refused type gets no name of its own either: a camp lamp is not written out as the mine's.
    camp::Lamp refused;
    return dynamic_cast<mine::Lamp*>(made.get()) != nullptr && uv::ComponentRegistry::Find(*made) == type &&
           uv::ComponentRegistry::Find(refused) == nullptr;
}

bool MineOreKept()
{
    const uv::AssetType* type = uv::AssetRegistry::Find("RegistryTestOre");
    return type != nullptr && std::dynamic_pointer_cast<mine::Ore>(type->create()) != nullptr;
}

std::string CaseName(const ::testing::TestParamInfo<TakenCase>& param)
{
    return param.param.kind[0] == 'c' ? "Component" : "DataAsset";
}

INSTANTIATE_TEST_SUITE_P(
    Registry, TakenNameTest,
    ::testing::Values(TakenCase{"component", "RegistryTestLamp",
                                [] { return uv::ComponentRegistry::Register<mine::Lamp>("RegistryTestLamp"); },
                                [] { return uv::ComponentRegistry::Register<camp::Lamp>("RegistryTestLamp"); },
                                MineLampKept},
                      TakenCase{"data asset", "RegistryTestOre",
                                [] { return uv::AssetRegistry::Register<mine::Ore>("RegistryTestOre"); },
                                [] { return uv::AssetRegistry::Register<camp::Ore>("RegistryTestOre"); },
                                MineOreKept}),
    CaseName);

}  // namespace
