/*
 * Hands out the type numbers and fills the table that lets ComponentTypes::Is skip repeated
 * dynamic_casts.
 */
#include "platform/core/component_types.h"

#include <typeindex>
#include <unordered_map>

namespace uv {

uint32_t ComponentTypes::Number(const std::type_info& type)
{
    static std::unordered_map<std::type_index, uint32_t> numbers;
    // The size is read before the insertion, so the first type gets 1 and 0 stays free for
    // components without a number.
    auto [it, added] = numbers.try_emplace(std::type_index(type), static_cast<uint32_t>(numbers.size() + 1));
    return it->second;
}

uint32_t ComponentTypes::NewSought()
{
    static uint32_t next = 0;
    return next++;
}

bool ComponentTypes::Learn(uint32_t sought, uint32_t type, bool is)
{
    if (type == 0) return is;  // not in a world yet: nothing to learn it under
    if (table_.size() <= sought) table_.resize(sought + 1);
    std::vector<int8_t>& row = table_[sought];
    if (row.size() <= type) row.resize(type + 1, 0);
    row[type] = is ? 1 : -1;
    return is;
}

}  // namespace uv
