/*
 * Drives a seeded random run of the game and checks it each frame. Update first judges the state
 * the last frame left behind, through the ledger, the player and scene checks and the memory
 * samples, and only then lets the hands act. Loot events arrive through listeners and gather in
 * notes_ until the next ledger check uses and clears them. The first breach ends the run: the
 * hands let go and the world is asked to quit. Finish prints the summary and stops further
 * updates.
 */
#include "monkey/Monkey.h"

#include <cstdio>

#include "items/InventoryManager.h"
#include "monkey/GameChecks.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

namespace {
/// Simulated seconds between two samples of the resident set.
constexpr double kSampleEvery = 60;
/// Frames a new player is given to pick its first state.
constexpr long kSettleFrames = 2;

/// ": from A to B MiB" over the samples, "" without any.
std::string SecondHalf(const std::vector<int64_t>& samples)
{
    if (samples.empty()) return "";
    return ": from " + MemoryWatch::Mib(samples.front()) + " to " + MemoryWatch::Mib(samples.back());
}

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    // Flushed at once, so the line is out even if the process dies right after.
    std::fflush(stdout);
}
}  // namespace

namespace {
#if defined(__SANITIZE_ADDRESS__)
/// Under the address sanitizer the resident set also holds the freed blocks it keeps back (up to
/// 256 MiB) and the allocation stacks it records: a seed whose release run stays flat at 26 MiB
/// rose by some 100 MiB over the second half of a two-hour run.
constexpr int64_t kMemoryLimit = int64_t{256} << 20;
#else
constexpr int64_t kMemoryLimit = int64_t{64} << 20;
#endif
}  // namespace

// The hands exist from the start, so hands_ is not null before Configure; Configure replaces them
// with ones that use the real seed.
Monkey::Monkey() : hands_(std::make_unique<MonkeyHands>(0)), memory_(kMemoryLimit) {}
Monkey::~Monkey() = default;

void Monkey::Configure(uint64_t seed, long frameLimit)
{
    seed_ = seed;
    frameLimit_ = frameLimit;
    hands_ = std::make_unique<MonkeyHands>(seed);
}

void Monkey::Start()
{
    for (const uv::SceneInfo& s : uv::World::Current().Scenes()) {
        // Scenes present at the start are the base for noticing unloaded ones.
        scenes_.insert(s.id);
        // The world's own first scene, made right after its persistent one.
        if (s.id != uv::World::Current().PersistentScene() && (worldScene_ < 0 || s.id < worldScene_)) worldScene_ = s.id;
    }
}

void Monkey::OnDestroy()
{
    // The observer may live longer than this object, and its callbacks capture `this`.
    StopListening();
}

bool Monkey::AtMenu() const
{
    const uv::SceneInfo* scene = uv::World::Current().Scene(uv::World::Current().ActiveScene());
    // No active scene counts as the menu too, so the ledger does not compare in that state.
    return scene == nullptr || scene->name == "GameInit" || scene->name == "LoadinScene" || scene->name == "MainMenu";
}

void Monkey::Listen()
{
    InventoryManager* bag = InventoryManager::current();
    // Subscribes again only when the manager has a different observer; otherwise calling this
    // every frame would count loot twice.
    if (bag == nullptr || bag->inventoryObserver.get() == observer_.get()) return;
    StopListening();
    // Kept so that the listeners can later be removed from the very observer they were added to,
    // even when the manager has a new one.
    observer_ = bag->inventoryObserver;
    if (!observer_) return;
    InventoryObserver& observer = *observer_;
    itemListener_ = observer.OnItemLoot.Add([this](const uv::AssetRef<Item>& item, int32_t units) {
        // Adds up several pick-ups of one item between two looks; a count that is not positive
        // stands for one unit.
        if (item) notes_.looted[item->Name] += units > 0 ? units : 1;
    });
    coinListener_ = observer.OnCoinsLoot.Add([this](const uv::AssetRef<Coins>& coins) {
        if (!coins) return;
        (coins->coinType == CurrencyType::Paid ? notes_.galacticLooted : notes_.goldLooted) += coins->amount;
    });
}

void Monkey::StopListening()
{
    if (!observer_) return;
    InventoryObserver& observer = *observer_;
    observer.OnItemLoot.Remove(itemListener_);
    observer.OnCoinsLoot.Remove(coinListener_);
    observer_ = {};
}

void Monkey::Update()
{
    if (finished_) return;
    uv::World& world = uv::World::Current();
    const long frame = world.time().frameCount;
    // Runs before Listen, so loot announced since the last check is used up before the listeners
    // can change over.
    CheckLedger();
    Listen();
    PlayerManager* pm = PlayerManager::current();
    // A new player starts the settling time anew: first seen at frame 100, its state is checked
    // from frame 102 on.
    if (pm != player_.Get()) {
        player_ = pm;
        playerSince_ = frame;
    }
    for (const std::string& line : CheckPlayer(frame - playerSince_ >= kSettleFrames, lastState_)) Breach(line);
    // Stored after the check, which needs the name from the frame before.
    lastState_ = pm != nullptr && pm->PC != nullptr ? std::string(pm->PC->CurrentStateName()) : std::string("none");
    for (const std::string& line : CheckScenes(world, worldScene_)) Breach(line);
    reach_.Look(world);
    WatchMemory();
    // Breaches are not cleared, so the hands stay idle in later updates while the world is
    // quitting.
    if (!breaches_.empty()) {
        hands_->Release(world);
        world.RequestQuit();
        return;
    }
    hands_->Frame(world, world.time().unscaledTime);
}

void Monkey::CheckLedger()
{
    uv::World& world = uv::World::Current();
    std::set<uv::SceneId> now;
    for (const uv::SceneInfo& s : world.Scenes()) now.insert(s.id);
    // A scene id of the last look that is missing now means that scene was unloaded; newly loaded
    // scenes do not set the flag.
    for (uv::SceneId id : scenes_) notes_.sceneLeft = notes_.sceneLeft || now.count(id) == 0;
    scenes_ = std::move(now);
    const Holdings holdings = reader_.Read(world);
    if (AtMenu() || InventoryManager::current() == nullptr) {
        // In the menu, or without a bag, holdings may change freely, for instance when a save is
        // loaded, so they become the new base without a comparison.
        ledger_.Rebase(holdings);
    } else {
        notes_.store = reader_.OpenStore(world);
        std::vector<int64_t> gold;
        std::vector<int64_t> galactic;
        if (notes_.store) {
            // Copied before last look's charges are added, so that only one earlier look is
            // carried along and the lists do not grow.
            gold = notes_.store->goldCharges;
            galactic = notes_.store->galacticCharges;
            // The store is read after the purchase. An upgrade just bought already shows its next
            // price, so the price really paid may stand only in last look's list.
            notes_.store->goldCharges.insert(notes_.store->goldCharges.end(), lastGoldCharges_.begin(),
                                             lastGoldCharges_.end());
            notes_.store->galacticCharges.insert(notes_.store->galacticCharges.end(), lastGalacticCharges_.begin(),
                                                 lastGalacticCharges_.end());
        }
        for (const std::string& line : ledger_.Check(holdings, notes_)) Breach("ledger: " + line);
        // With no store open both lists are empty, which forgets the old charges.
        lastGoldCharges_ = std::move(gold);
        lastGalacticCharges_ = std::move(galactic);
    }
    // Each note explains one comparison only; kept longer, the same loot could excuse a second
    // gain.
    notes_ = LedgerNotes{};
}

void Monkey::WatchMemory()
{
    const double now = uv::World::Current().time().unscaledTime;
    if (now < nextSample_) return;
    // Advances by a fixed step and not from `now`, so late frames do not shift the schedule.
    nextSample_ += kSampleEvery;
    const int64_t rss = MemoryWatch::Resident();
    // Zero means no reading yet, so a failed one is tried again at the next sample.
    if (firstResident_ == 0) firstResident_ = rss;
    const double frameDelta = 1.0 / 60.0;
    // Half the run at 60 frames a second: a limit of 7200 frames gives 60 s. Without a limit
    // sampling starts after 300 s.
    const double half = frameLimit_ > 0 ? frameLimit_ * frameDelta / 2 : 300;
    if (now < half) return;
    memory_.Sample(rss);
    if (const auto growth = memory_.Growth()) Breach("memory: " + *growth);
}

void Monkey::Breach(const std::string& what)
{
    // Frame and seed are part of the line so that the run can be repeated up to this point.
    const std::string line = "monkey: breach at frame " + std::to_string(uv::World::Current().time().frameCount) + " (seed " +
                             std::to_string(seed_) + "): " + what;
    breaches_.push_back(line);
    Say(line);
}

void Monkey::Finish()
{
    // A second call prints nothing, so there is one summary per run.
    if (finished_) return;
    finished_ = true;
    uv::World& world = uv::World::Current();
    hands_->Release(world);
    const auto& t = world.time();
    char seconds[32];
    // std::to_string would print six decimals; one is enough here.
    std::snprintf(seconds, sizeof seconds, "%.1f", t.unscaledTime);
    // Holds only the samples of the second half; the reading after the first minute is kept apart
    // in firstResident_.
    const auto& samples = memory_.Samples();
    const LedgerTally& l = ledger_.Tally();
    const std::string ledger = "ledger " + std::to_string(l.pickups) + " pick-ups, " + std::to_string(l.coinPickups) +
                               " coin pick-ups, " + std::to_string(l.sales) + " sales, " + std::to_string(l.purchases) +
                               " purchases, " + std::to_string(l.charges) + " charges, " + std::to_string(l.uses) +
                               " uses, " + std::to_string(l.moves) + " moves, " + std::to_string(l.junked) + " junked, " +
                               std::to_string(l.wipes) + " wipes, " + std::to_string(l.leftBehind) + " left behind";
    Say("monkey: seed " + std::to_string(seed_) + ", " + std::to_string(t.frameCount) + " frames, " + seconds +
        " s simulated, scenes " + Reach::List(reach_.Scenes()) + ", screens " + Reach::List(reach_.Screens()) +
        ", player states " + Reach::List(reach_.States()) + ", " + ledger + ", memory " + MemoryWatch::Mib(firstResident_) + " after the first minute, " +
        MemoryWatch::Mib(MemoryWatch::Resident()) + " at the end (peak " + MemoryWatch::Mib(MemoryWatch::PeakResident()) + ", " +
        std::to_string(samples.size()) + " samples in the second half" + SecondHalf(samples) + "), breaches " +
        std::to_string(breaches_.size()));
}
