#pragma once
// The result of one drop: the template to spawn and the units the spawned item carries.
#include <cstdint>

#include "platform/content/resources.h"

struct ItemDropObject {
    uv::TemplateRef _object;
    /// 0 stands for one unit.
    int32_t _stack = 0;
};
