#pragma once
// The save container's map: string keys to string values, kept in the order in which each key was
// first stored. That order is the order of the save file.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvanel::Save {

class OrderedMap {
public:
    using Entry = std::pair<std::string, std::string>;

    /// Sets the value of `key`; a new key goes to the end, an existing one keeps its place.
    void Set(std::string_view key, std::string value);
    /// Adds a new key at the end; false (and nothing changes) when the key is already there.
    bool Add(std::string_view key, std::string value);
    /// The value of `key`, or null.
    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear();

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace Corvanel::Save
