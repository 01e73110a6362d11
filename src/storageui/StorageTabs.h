#pragma once
// The two tabs of the storage screen's player side: the inventory (general slots) and the
// equipment (safe, weapon and pickaxe slots). The inventory tab shows whenever the screen opens.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class StorageTabs : public uv::Component {
public:
    uv::ObjectRef Inventory;
    uv::ObjectRef Equipment;
    /// The tab buttons' backgrounds.
    uv::Ref<uv::Image> InvTab;
    uv::Ref<uv::Image> EqTab;
    /// The chosen tab, and the other one (left of or right of the chosen one).
    uv::Color SelectedTab{0.35f, 0.45f, 0.65f, 1};
    uv::Color UpTab{0.18f, 0.2f, 0.27f, 1};
    uv::Color DownTab{0.18f, 0.2f, 0.27f, 1};

    template <class V>
    void fields(V& v)
    {
        v("Inventory", Inventory);
        v("Equipment", Equipment);
        v("InvTab", InvTab);
        v("EqTab", EqTab);
        v("SelectedTab", SelectedTab);
        v("UpTab", UpTab);
        v("DownTab", DownTab);
    }
    static void operations(uv::Operations<StorageTabs>& ops);

    void SetInventory();
    void SetEquipment();

protected:
    void OnEnable() override { SetInventory(); }
};
