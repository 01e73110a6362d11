/*
 * Groups components by concrete type and answers look-ups for a wider type by remembering, per
 * sought number, which groups match. Add stamps the type number that Remove later uses to find the
 * list, so a component has to be added before it is removed. Collect gets the matching lists from
 * Matching, then filters their members into buffers reused by the next call.
 */
#include "platform/core/world_index.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/component.h"

namespace uv {

void ComponentIndex::Add(Component& c)
{
    c.type_ = ComponentTypes::Number(typeid(c));
    if (lists_.size() <= c.type_) lists_.resize(c.type_ + 1);
    // Serials only grow, so the list stays in order of addition.
    lists_[c.type_].push_back({c.serial_, &c});
}

void ComponentIndex::Remove(Component& c)
{
    std::vector<Member>& members = lists_[c.type_];
    // Serials ascend within a list, so a binary search finds the slot; a component not found there
    // leaves the list untouched.
    auto at = std::lower_bound(members.begin(), members.end(), c.serial_,
                               [](const Member& m, uint64_t serial) { return m.serial < serial; });
    if (at != members.end() && at->component == &c) members.erase(at);
}

const ComponentIndex::Query& ComponentIndex::Matching(uint32_t sought, Test test) const
{
    if (queries_.size() <= sought) queries_.resize(sought + 1);
    Query& q = queries_[sought];
    auto check = [&](uint32_t list) {
        const std::vector<Member>& members = lists_[list];
        // The test needs a live component, so an empty list stays undecided; otherwise the first
        // member answers for all, as they share one concrete type.
        if (members.empty()) {
            q.unsure.push_back(list);
        } else if (test(*members.front().component)) {
            q.lists.push_back(list);
        }
    };
    if (!q.unsure.empty()) {
        // Swapped out first because check may push onto q.unsure during the loop.
        std::vector<uint32_t> again;
        again.swap(q.unsure);
        for (uint32_t list : again) check(list);
    }
    for (; q.seen < lists_.size(); ++q.seen) check(static_cast<uint32_t>(q.seen));
    return q;
}

const std::vector<Component*>& ComponentIndex::Collect(uint32_t sought, Test test, bool includeInactive) const
{
    std::vector<Component*>& out = found_;
    out.clear();
    const Query& q = Matching(sought, test);
    auto wanted = [includeInactive](const Component& c) { return includeInactive || c.IsActiveAndEnabled(); };
    if (q.lists.size() == 1) {
        for (const Member& m : lists_[q.lists.front()]) {
            if (wanted(*m.component)) out.push_back(m.component);
        }
        return out;
    }
    // Several types: back into the one order of addition.
    merged_.clear();
    for (uint32_t list : q.lists) {
        for (const Member& m : lists_[list]) {
            if (wanted(*m.component)) merged_.push_back(m);
        }
    }
    // Lists holding serials 1, 6 and 3 are joined as 1, 6, 3 and sorted to 1, 3, 6.
    std::sort(merged_.begin(), merged_.end(), [](const Member& a, const Member& b) { return a.serial < b.serial; });
    for (const Member& m : merged_) out.push_back(m.component);
    return out;
}

}  // namespace uv
