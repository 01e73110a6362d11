/*
 * Shows one of two panels at a time and colours the tab buttons to match. Both methods set every
 * panel and colour themselves, so they can be called in any order or repeated, and a reference
 * that is not set is simply skipped.
 */
#include "storageui/StorageTabs.h"

#include "platform/core/object.h"

UV_REGISTER_COMPONENT(StorageTabs);

void StorageTabs::operations(uv::Operations<StorageTabs>& ops)
{
    ops.Add("SetInventory", &StorageTabs::SetInventory);
    ops.Add("SetEquipment", &StorageTabs::SetEquipment);
}

void StorageTabs::SetInventory()
{
    if (uv::Object* panel = Inventory.Get()) panel->SetActive(true);
    if (uv::Object* panel = Equipment.Get()) panel->SetActive(false);
    if (uv::Image* tab = InvTab.Get()) tab->color = SelectedTab;
    if (uv::Image* tab = EqTab.Get()) tab->color = UpTab;
}

void StorageTabs::SetEquipment()
{
    if (uv::Object* panel = Inventory.Get()) panel->SetActive(false);
    if (uv::Object* panel = Equipment.Get()) panel->SetActive(true);
    if (uv::Image* tab = EqTab.Get()) tab->color = SelectedTab;
    if (uv::Image* tab = InvTab.Get()) tab->color = DownTab;
}
