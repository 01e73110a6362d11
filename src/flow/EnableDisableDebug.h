#pragma once
// Logs its object becoming active and inactive: "object Enabled: <name>", "object Disable: <name>".
#include "platform/content/registry.h"
#include "platform/core/component.h"

class EnableDisableDebug : public uv::Component {
public:
    template <class V>
    void fields(V&)
    {
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
