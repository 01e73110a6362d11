#pragma once
// The bot's work in its bag, played as a player with a pad plays it: Start opens the bag; to
// equip a pickaxe it chooses the pickaxe's general slot with Submit (which picks it up), moves the
// focus to the pickaxe slot and puts it down there with Submit (the bag swaps the two and equips
// the new one); to drink a health potion it moves the focus to the potion's slot and presses Use;
// then Start closes the bag. A job that gets nowhere is given up after a while.
#include <string>

namespace uv {
class World;
}
class BotPad;
class MenuPilot;
class Item;
class PlayerManager;

class BagPilot {
public:
    enum class Job { Equip, Drink };
    /// A new job; `item` is the pickaxe to put in the pickaxe slot (unused for Drink).
    void Begin(Job job, const Item* item, double now, int health);
    bool Busy() const { return busy_; }
    /// One frame of the job; true on the frame the bag is closed again.
    bool Step(uv::World& world, BotPad& pad, MenuPilot& menu, PlayerManager& pm, double now);
    /// What the job did ("bag: equipped Item_IronPickaxe_Name", "bag: used Item_HealthPotion_Name
    /// (health 3 -> 5)"), or empty when it did nothing.
    const std::string& Line() const { return line_; }
    /// The job was done (the pickaxe is in the pickaxe slot, the potion was drunk).
    bool Done() const { return done_; }

private:
    enum class Phase { Open, Act, Close };
    void Equip(uv::World& world, BotPad& pad, MenuPilot& menu, double now);
    void Drink(uv::World& world, BotPad& pad, MenuPilot& menu, PlayerManager& pm, double now);

    Job job_ = Job::Equip;
    Phase phase_ = Phase::Open;
    bool busy_ = false;
    bool done_ = false;
    const Item* item_ = nullptr;
    double startedAt_ = 0;
    double usedAt_ = -1;
    int healthBefore_ = 0;
    int potionsBefore_ = 0;
    std::string potionName_;
    std::string line_;
};
