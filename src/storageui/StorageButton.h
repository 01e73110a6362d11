#pragma once
// A button of the storage screen (tabs, amount, junk, sort, close) whose keyboard and gamepad
// focus follows its own links.
#include "platform/content/registry.h"
#include "platform/ui/ui.h"
#include "storageui/NavigationLinks.h"

class StorageButton : public uv::Button {
public:
    NavigationLinks navigation;

    template <class V>
    void fields(V& v)
    {
        uv::Button::fields(v);
        navigation.fields(v);
    }
    static void operations(uv::Operations<StorageButton>& ops);

    bool OnMove(uv::ui::MoveDirection direction) override;
};
