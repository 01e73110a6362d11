#pragma once
// The store's three tabs: sell, buy and upgrade. Each tab colours itself as chosen and the others
// as idle, and raises its hook (the store's SetSell, SetBuy or SetUpgrade).
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class StoreTabsController : public uv::Component {
public:
    uv::Ref<uv::Image> TabUpgrade;
    uv::Ref<uv::Image> TabBuy;
    uv::Ref<uv::Image> TabSell;
    uv::Color SelectedTab{0.35f, 0.45f, 0.65f, 1};
    uv::Color IdleTab1{0.18f, 0.2f, 0.27f, 1};
    uv::Color IdleTab2{0.18f, 0.2f, 0.27f, 1};
    uv::EventHook OnUpgrade;
    uv::EventHook OnBuy;
    uv::EventHook OnSell;

    template <class V>
    void fields(V& v)
    {
        v("TabUpgrade", TabUpgrade);
        v("TabBuy", TabBuy);
        v("TabSell", TabSell);
        v("SelectedTab", SelectedTab);
        v("IdleTab1", IdleTab1);
        v("IdleTab2", IdleTab2);
        v("OnUpgrade", OnUpgrade);
        v("OnBuy", OnBuy);
        v("OnSell", OnSell);
    }
    static void operations(uv::Operations<StoreTabsController>& ops);

    void SetUpgrade();
    void SetBuy();
    void SetSell();

private:
    void Paint(const uv::Color& upgrade, const uv::Color& buy, const uv::Color& sell);
};
