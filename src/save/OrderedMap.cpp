/*
 * Keeps the pairs in a vector in insertion order and maps each key to its position there;
 * positions stay valid because entries are only appended, or all cleared together with the index.
 */
#include "save/OrderedMap.h"

namespace Corvanel::Save {

void OrderedMap::Set(std::string_view key, std::string value)
{
    if (auto it = index_.find(key); it != index_.end()) {
        entries_[it->second].second = std::move(value);
        return;
    }
    Add(key, std::move(value));
}

bool OrderedMap::Add(std::string_view key, std::string value)
{
    if (index_.find(key) != index_.end()) return false;
    entries_.emplace_back(std::string(key), std::move(value));
    // Taken after the append, so the third key gets position 2.
    index_.emplace(entries_.back().first, entries_.size() - 1);
    return true;
}

const std::string* OrderedMap::Find(std::string_view key) const
{
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void OrderedMap::clear()
{
    entries_.clear();
    index_.clear();
}

}  // namespace Corvanel::Save
