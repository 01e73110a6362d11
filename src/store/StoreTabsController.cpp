/*
 * Each tab operation paints the three tabs and then raises its own hook, through which the page
 * changes. The chosen tab is not stored; only the colours show it.
 */
#include "store/StoreTabsController.h"

UV_REGISTER_COMPONENT(StoreTabsController);

void StoreTabsController::operations(uv::Operations<StoreTabsController>& ops)
{
    ops.Add("SetUpgrade", &StoreTabsController::SetUpgrade);
    ops.Add("SetBuy", &StoreTabsController::SetBuy);
    ops.Add("SetSell", &StoreTabsController::SetSell);
}

// The order is upgrade, buy, sell, so a caller must pass SelectedTab in its own tab's place. A tab
// that is not set is skipped.
void StoreTabsController::Paint(const uv::Color& upgrade, const uv::Color& buy, const uv::Color& sell)
{
    if (uv::Image* tab = TabUpgrade.Get()) tab->color = upgrade;
    if (uv::Image* tab = TabBuy.Get()) tab->color = buy;
    if (uv::Image* tab = TabSell.Get()) tab->color = sell;
}

void StoreTabsController::SetUpgrade()
{
    Paint(SelectedTab, IdleTab1, IdleTab2);
    OnUpgrade.Invoke();
}

void StoreTabsController::SetBuy()
{
    Paint(IdleTab1, SelectedTab, IdleTab2);
    OnBuy.Invoke();
}

void StoreTabsController::SetSell()
{
    Paint(IdleTab1, IdleTab1, SelectedTab);
    OnSell.Invoke();
}
