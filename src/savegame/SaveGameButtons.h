#pragma once
// The operations a Save and a Load button call: the current save manager's save and load.
#include "platform/content/registry.h"
#include "platform/core/component.h"

class SaveGameButtons : public uv::Component {
public:
    static void operations(uv::Operations<SaveGameButtons>& ops);

    void Save();
    void Load();
};
