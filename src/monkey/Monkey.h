#pragma once
// The monkey: plays the game with random input (MonkeyHands) over the whole game loop and checks
// after every frame that the game keeps its rules: the ledger of belongings (Ledger), the player's
// state, position and health, the scenes loaded (GameChecks), and in the second half of the run the
// resident set once a simulated minute (MemoryWatch). A breach prints a line with the frame and the
// seed and ends the run; the game then exits with 1. The run ends with a summary line: frames,
// simulated time, what it reached, the memory and the breaches.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "monkey/HoldingsReader.h"
#include "monkey/Ledger.h"
#include "monkey/MemoryWatch.h"
#include "monkey/MonkeyHands.h"
#include "monkey/Reach.h"
#include "items/InventoryObserver.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/world.h"

class PlayerManager;

class Monkey : public uv::Component {
public:
    Monkey();
    ~Monkey() override;

    /// Sets the seed of its hands and how long the run lasts (-1: unknown; the memory is then
    /// watched from the fifth minute on). Before its first frame.
    void Configure(uint64_t seed, long frameLimit);
    /// The growth of the resident set that counts as a breach.
    void SetMemoryLimit(int64_t bytes) { memory_ = MemoryWatch(bytes); }
    /// Checks the end of the run (the memory) and prints the summary line, once.
    void Finish();
    int Breaches() const { return static_cast<int>(breaches_.size()); }
    const std::vector<std::string>& BreachLines() const { return breaches_; }
    const Reach& Reached() const { return reach_; }
    /// 1 after a breach, else 0.
    int ExitCode() const { return breaches_.empty() ? 0 : 1; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Breach(const std::string& what);
    void CheckLedger();
    void WatchMemory();
    void Listen();
    void StopListening();
    /// The main menu and the scenes before it: the save is read there, belongings start anew.
    bool AtMenu() const;

    uint64_t seed_ = 0;
    long frameLimit_ = -1;
    std::unique_ptr<MonkeyHands> hands_;
    HoldingsReader reader_;
    Ledger ledger_;
    LedgerNotes notes_;
    /// The store's charges of the frame before (an upgrade bought shows the next level's price).
    std::vector<int64_t> lastGoldCharges_;
    std::vector<int64_t> lastGalacticCharges_;
    std::set<uv::SceneId> scenes_;
    uv::SceneId worldScene_ = -1;
    MemoryWatch memory_;
    int64_t firstResident_ = 0;
    double nextSample_ = 60;
    Reach reach_;
    std::vector<std::string> breaches_;
    uv::Ref<PlayerManager> player_;
    long playerSince_ = 0;
    std::string lastState_ = "none";
    uv::AssetRef<InventoryObserver> observer_;
    uv::ListenerId itemListener_;
    uv::ListenerId coinListener_;
    bool finished_ = false;
};
