#pragma once
// The shopkeeper at the base: Use opens the store screen (the player stands still in the store
// state and the touch controls make way); Close, Cancel, Menu or Pause close it again, and the game
// is saved, so that what was sold and bought lasts. Menu and Pause close only a store that is open.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "player/InputHandlers.h"

class StoreObject : public uv::Component {
public:
    /// The store screen.
    uv::ObjectRef StoreCanvas;

    template <class V>
    void fields(V& v)
    {
        v("StoreCanvas", StoreCanvas);
    }
    static void operations(uv::Operations<StoreObject>& ops);

    void OpenStore();
    void CloseStore();
    bool IsOpen() const { return open_; }

protected:
    void OnDisable() override;

private:
    bool open_ = false;
    InputHandlers handlers_;
};
