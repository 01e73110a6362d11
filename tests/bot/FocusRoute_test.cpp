// How the bot plans its d-pad presses over a screen: the store's layout, where pressing towards the
// buy button from an offer does not lead there, and screens where nothing leads to the goal.
#include <gtest/gtest.h>

#include <vector>

#include "bot/FocusRoute.h"

namespace {

// The store's buy page as the screen shows it (centres in pixels, y down): three tabs, a row of
// offers under them, the amount buttons and Buy to the right.
enum Widget { SellTab, BuyTab, UpgradeTab, Offer0, Offer1, Offer2, Offer3, Offer4, Offer5, Less, More, Buy };
const std::vector<uv::Vec2> kStore = {{120, 92},  {270, 92},  {420, 92},  {78, 144},  {142, 144}, {206, 144},
                                      {270, 144}, {334, 144}, {398, 144}, {578, 188}, {682, 188}, {618, 280}};

/// Follows the planned presses from `from` until `to` or a dead end; the widgets passed in order.
std::vector<size_t> Walk(const std::vector<uv::Vec2>& centres, size_t from, size_t to)
{
    std::vector<size_t> passed{from};
    while (passed.back() != to && passed.size() <= centres.size()) {
        const auto step = FirstFocusStep(centres, passed.back(), to);
        if (!step) break;
        const auto next = FocusNeighbour(centres, passed.back(), *step);
        if (!next) break;
        passed.push_back(*next);
    }
    return passed;
}

TEST(FocusRoute, EveryOfferReachesBuyThoughRightAloneEndsOnATab)
{
    EXPECT_EQ(FocusNeighbour(kStore, Offer5, FocusStep::Right), std::optional<size_t>(UpgradeTab))
        << "the tab up and to the right beats the amount button farther off";
    EXPECT_EQ(FocusNeighbour(kStore, UpgradeTab, FocusStep::Right), std::optional<size_t>(Less));
    EXPECT_EQ(FocusNeighbour(kStore, BuyTab, FocusStep::Up), std::nullopt) << "nothing above the tabs";
    for (size_t offer = Offer0; offer <= Offer5; ++offer) {
        const std::vector<size_t> way = Walk(kStore, offer, Buy);
        ASSERT_EQ(way.back(), static_cast<size_t>(Buy)) << "from offer " << offer - Offer0;
        EXPECT_LE(way.size(), 9u) << "a shortest way, not a wander";
    }
    EXPECT_EQ(Walk(kStore, Less, Buy), (std::vector<size_t>{Less, Buy}));
}

TEST(FocusRoute, NoRouteNoPress)
{
    // A widget lying exactly under another one later in order is never ahead of it and loses every
    // tie to it: no press reaches it.
    const std::vector<uv::Vec2> row = {{0, 0}, {100, 0}, {0, 0}};
    EXPECT_EQ(FirstFocusStep(row, 0, 1), std::optional<FocusStep>(FocusStep::Right));
    EXPECT_EQ(FirstFocusStep(row, 1, 0), std::optional<FocusStep>(FocusStep::Left));
    EXPECT_EQ(FirstFocusStep(row, 1, 2), std::nullopt) << "hidden under the first";
    EXPECT_EQ(FirstFocusStep(row, 0, 0), std::nullopt) << "already there";
    EXPECT_EQ(FirstFocusStep(row, 0, 5), std::nullopt) << "no such widget";
}

}  // namespace
