/*
 * Runs the per-component calls from lists ordered by serial and drops entries that no longer
 * qualify on the way. Join puts a component into the running list or a waiting one, which Merge
 * folds in when that pass next runs. running_ and cursor_ tell Join how far the current pass has
 * got.
 */
#include "platform/core/world_passes.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace uv {

void ComponentPasses::Join(Component& c)
{
    Join(c, Pass::FixedUpdate);
    Join(c, Pass::Update);
    Join(c, Pass::LateUpdate);
}

void ComponentPasses::Join(Component& c, Pass pass)
{
    const uint8_t bit = Component::PassBit(pass);
    // The listed bit is cleared only when Run drops the entry, so disabling and enabling again
    // between runs does not list a component twice.
    if ((c.listed_ & bit) != 0 || (c.idle_ & bit) != 0) return;
    c.listed_ |= bit;
    const int p = static_cast<int>(pass);
    List& list = lists_[p];
    const Entry e{c.id_, c.serial_};
    // With the cursor on serial 5 of 3, 5, 9, a joining 7 goes in before 9 and is called in this
    // pass, while a 4 waits.
    if (running_ == p && cursor_ < list.entries.size() && e.serial > list.entries[cursor_].serial) {
        // Still ahead in the running pass: it takes its turn there.
        auto at = std::upper_bound(list.entries.begin() + static_cast<std::ptrdiff_t>(cursor_) + 1, list.entries.end(), e,
                                   [](const Entry& a, const Entry& b) { return a.serial < b.serial; });
        list.entries.insert(at, e);
    } else {
        list.waiting.push_back(e);
    }
}

void ComponentPasses::Merge(List& list)
{
    if (list.waiting.empty()) return;
    auto bySerial = [](const Entry& a, const Entry& b) { return a.serial < b.serial; };
    std::sort(list.waiting.begin(), list.waiting.end(), bySerial);
    // Kept as an offset, since the insert may reallocate and invalidate iterators.
    const auto mid = static_cast<std::ptrdiff_t>(list.entries.size());
    list.entries.insert(list.entries.end(), list.waiting.begin(), list.waiting.end());
    list.waiting.clear();
    std::inplace_merge(list.entries.begin(), list.entries.begin() + mid, list.entries.end(), bySerial);
}

void ComponentPasses::Run(const World& world, Pass pass)
{
    const int p = static_cast<int>(pass);
    const uint8_t bit = Component::PassBit(pass);
    List& list = lists_[p];
    Merge(list);
    running_ = p;
    // Entries kept are packed to the front as the pass goes; a call may insert entries behind the
    // cursor, never before it.
    size_t keep = 0;
    for (cursor_ = 0; cursor_ < list.entries.size(); ++cursor_) {
        // Copied, because a call below may grow the vector through Join.
        const Entry e = list.entries[cursor_];
        Component* c = world.Resolve(e.id);
        if (c == nullptr) continue;
        if (!c->IsActiveAndEnabled() || c->object_->IsDestroying() || (c->idle_ & bit) != 0) {
            // Clearing the bit lets a later Join list the component again.
            c->listed_ &= static_cast<uint8_t>(~bit);
            continue;
        }
        // Stored before the call, while keep is at most cursor_, so no unvisited entry is
        // overwritten.
        list.entries[keep++] = e;
        switch (pass) {
            case Pass::FixedUpdate: c->FixedUpdate(); break;
            case Pass::Update: c->Update(); break;
            case Pass::LateUpdate: c->LateUpdate(); break;
        }
    }
    list.entries.resize(keep);
    running_ = -1;
    cursor_ = 0;
}

size_t ComponentPasses::Listed(Pass pass) const
{
    const List& list = lists_[static_cast<int>(pass)];
    return list.entries.size() + list.waiting.size();
}

}  // namespace uv
