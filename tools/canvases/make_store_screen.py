#!/usr/bin/env python3
"""Writes content/UICanvas/StoreScreen.json, the base's store: the sell, buy and upgrade tabs, the
player's 17 general slots with the whole-stack sell slot (sell), the 17 offers (buy), the upgrade
rows (upgrade), the current item's panel with the amount selector and the price, both coin counts,
the tax, the error lines and the close button. The slot widget is the bag's
(make_inventory_screen.py). Every fixed text carries a LocalizationObject with its key
(tools/languages/texts/store.tsv); the texts the code sets start empty. Run from anywhere (--out DIR
writes into DIR instead)."""

from make_inventory_screen import ALL_KINDS, PITCH, image, keyed, label, rect, slot, stretch, write_canvas

UPGRADE_ROWS = 4
GOLD = (1, 0.85, 0.3, 1)
GALACTIC = (0.5, 0.8, 1, 1)
ERROR = (1, 0.45, 0.4, 1)


def button(name, text, x, y, w, h, operation, component="StoreController", target="", argument=None, size=15,
           key=None):
    call = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        call["argument"] = argument
    return {"name": name, "components": [
        rect(x, y, w, h), image([0.22, 0.25, 0.34, 1]),
        {"type": "Button", "fields": {"onClick": [call]}}],
        "children": [{"name": "Text", "components": [stretch(4), {"type": "Label", "fields": {
            "text": text, "fontSize": size, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}}] + keyed(key)}]}


def group(name, x, y, w, h, kids, active=True):
    node = {"name": name, "components": [rect(x, y, w, h)], "children": kids}
    if not active:
        node["active"] = False
    return node


def owned_slot(name, path, x, y, owner, can_drag=True):
    s = slot(name, path, x, y, "General", ALL_KINDS, int(name[4:]))
    fields = s["components"][2]["fields"]
    fields["controller"] = owner
    fields["CanDrag"] = can_drag
    return s


def grid(owner, path, can_drag):
    return [owned_slot(f"Slot{i}", path, (i % 6) * PITCH, (i // 6) * PITCH, owner, can_drag) for i in range(17)]


def error_line(name, text, key):
    return group(name, 0, 0, 440, 38, [label("Text", text, 0, 0, 440, 38, 15, "UpperLeft", color=ERROR, key=key)], False)


def build():
    sell_page = group("Sell", 20, 96, 6 * PITCH, 4 * PITCH + 40, [
        group("Grid", 0, 0, 6 * PITCH, 3 * PITCH, grid("PlayerSide", "Panel/Sell/Grid", True)),
        {"name": "SellAll", "components": [
            rect(0, 3 * PITCH + 8, 6 * PITCH - 8, 56), image([0.3, 0.24, 0.12, 1]),
            {"type": "FullSellSlot", "fields": {"controller": "PlayerSide", "storeController": ""}}],
         "children": [label("Text", "Sell a whole stack: drag it here, or carry it here with Enter", 10, 0, 6 * PITCH - 28, 56, 14,
                            key="store.sell_all")]},
    ])
    buy_page = group("Buy", 20, 96, 6 * PITCH, 3 * PITCH, [
        group("Grid", 0, 0, 6 * PITCH, 3 * PITCH, grid("", "Panel/Buy/Grid", False)),
    ], False)
    rows = [button(f"Row{i}", "", 0, i * 52, 6 * PITCH - 8, 44, "SetUpgradeInfo", argument=i)
            for i in range(UPGRADE_ROWS)]
    upgrade_page = group("Upgrade", 20, 96, 6 * PITCH, 4 * PITCH, rows + [
        button("BuyUpgrade", "Buy upgrade", 0, UPGRADE_ROWS * 52 + 8, 180, 40, "UpgradeItem", key="store.buy_upgrade")], False)
    info = group("Item", 440, 96, 440, 200, [
        {"name": "Back", "components": [stretch(0), image([0.14, 0.15, 0.2, 1], False)]},
        {"name": "Icon", "components": [rect(12, 12, 64, 64), image([1, 1, 1, 1], False, preserveAspect=True)]},
        label("Name", "", 88, 12, 340, 30, 20),
        group("Amount", 88, 52, 300, 40, [
            button("Less", "-", 0, 0, 40, 40, "RemoveAmountFromTrade"),
            label("Amount", "1", 44, 0, 56, 40, 18, "MiddleCenter"),
            button("More", "+", 104, 0, 40, 40, "AddAmountToTrade"),
            label("OfLabel", "of", 152, 0, 44, 40, 15, key="store.of"),
            label("Of", "0", 200, 0, 60, 40, 15),
        ]),
        label("PriceLabel", "Price", 88, 100, 92, 30, 17, key="store.price"),
        label("Price", "", 184, 100, 244, 30, 17, color=GOLD),
        button("SellButton", "Sell", 88, 144, 120, 40, "SellItem", key="store.sell"),
        button("BuyButton", "Buy", 88, 144, 120, 40, "BuyItem", key="store.buy"),
    ], False)
    errors = group("Errors", 440, 304, 440, 38, [
        error_line("NoGold", "Not enough gold", "store.no_gold"),
        error_line("NoGalactic", "Not enough galactic coins", "store.no_galactic"),
        error_line("NoRoom", "No room in the bag for that many", "store.no_room"),
    ])
    tabs = {"name": "Tabs", "components": [
        rect(20, 56, 460, 32),
        {"type": "StoreTabsController", "fields": {
            "TabSell": "Panel/Tabs/SellTab", "TabBuy": "Panel/Tabs/BuyTab", "TabUpgrade": "Panel/Tabs/UpgradeTab",
            "OnSell": [{"target": "", "component": "StoreController", "operation": "SetSell"}],
            "OnBuy": [{"target": "", "component": "StoreController", "operation": "SetBuy"}],
            "OnUpgrade": [{"target": "", "component": "StoreController", "operation": "SetUpgrade"}]}}],
        "children": [
            button("SellTab", "Sell", 0, 0, 140, 32, "SetSell", "StoreTabsController", "Panel/Tabs", key="store.sell"),
            button("BuyTab", "Buy", 150, 0, 140, 32, "SetBuy", "StoreTabsController", "Panel/Tabs", key="store.buy"),
            button("UpgradeTab", "Upgrade", 300, 0, 140, 32, "SetUpgrade", "StoreTabsController", "Panel/Tabs",
                   key="store.upgrade"),
        ]}
    panel = {"name": "Panel", "components": [rect(0, 0, 900, 500, (0.5, 0.5), (0.5, 0.5)),
                                             image([0.1, 0.11, 0.16, 0.96], True)],
             "children": [
                 # The shopkeeper's name, from its record.
                 label("Title", "", 20, 10, 270, 36, 28),
                 label("GoldLabel", "Gold", 300, 16, 80, 26, 16, color=GOLD, key="store.gold"),
                 label("Gold", "0", 384, 16, 70, 26, 16),
                 label("GalacticLabel", "Galactic", 460, 16, 124, 26, 16, color=GALACTIC, key="store.galactic"),
                 label("Galactic", "0", 588, 16, 70, 26, 16),
                 label("TaxLabel", "Tax", 664, 16, 92, 26, 16, key="store.tax"),
                 label("Tax", "0 %", 760, 16, 100, 26, 16),
                 tabs, sell_page, buy_page, upgrade_page, info, errors,
                 label("Status", "", 440, 346, 440, 76, 14, "UpperLeft", (0.85, 0.85, 0.85, 1)),
                 button("Close", "Close", 740, 440, 140, 40, "CloseStore", "StoreObject", key="store.close"),
                 label("Help", "Choose a slot, set the amount, then Sell or Buy. Escape closes the store.",
                       20, 458, 700, 36, 14, color=(0.7, 0.7, 0.7, 1), key="store.help"),
             ]}
    drag = {"name": "DragItem", "components": [rect(0, 0, 48, 48, (0, 0), (0.5, 0.5)),
                                               image([1, 1, 1, 0.9], False, preserveAspect=True),
                                               {"type": "UIDragItem", "fields": {"icon": "DragItem"}}]}
    # Each grid has its own slot-array owner and drag screen: the player's general slots (the bag's
    # owner, InventoryPlayer) and the offers (the store itself, on the canvas root).
    player = {"name": "PlayerSide", "components": [
        {"type": "InventoryPlayer", "fields": {"UIController": "PlayerSide", "storeController": ""}},
        {"type": "InventoryUIController", "fields": {
            "Controller": "PlayerSide", "isStore": True,
            "GeneralSlots": [f"Panel/Sell/Grid/Slot{i}" for i in range(17)], "DragItem": "DragItem"}}]}
    offers = {"name": "OffersSide", "components": [
        {"type": "InventoryUIController", "fields": {
            "Controller": "", "isStore": True,
            "GeneralSlots": [f"Panel/Buy/Grid/Slot{i}" for i in range(17)], "DragItem": "DragItem"}}]}
    return {"name": "StoreScreen", "components": [
        {"type": "Canvas", "fields": {"sortOrder": 6}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [960, 540],
                                            "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0.5,
                                            "minimumCanvasSize": [920, 520]}},
        {"type": "StoreObject", "fields": {"StoreCanvas": ""}},
        {"type": "StorePoolController", "fields": {"Store": "", "StoreName": "Panel/Title"}},
        {"type": "StoreController", "fields": {
            "UIController": "OffersSide", "storeNpc": "data/store/Shopkeeper",
            "playerInventory": "PlayerSide", "storeInventory": "OffersSide",
            "SellSection": "Panel/Sell", "BuySection": "Panel/Buy", "UpgradeSection": "Panel/Upgrade",
            "ErrorBuyGold": "Panel/Errors/NoGold", "ErrorBuyGalactic": "Panel/Errors/NoGalactic",
            "ErrorSpaces": "Panel/Errors/NoRoom",
            "ItemInfo": "Panel/Item", "ItemSprite": "Panel/Item/Icon", "ItemName": "Panel/Item/Name",
            "ActItemAmount": "Panel/Item/Amount/Amount", "MaxItemAmount": "Panel/Item/Amount/Of",
            "ItemAmount": "Panel/Item/Amount",
            "SellButton": "Panel/Item/SellButton", "BuyButton": "Panel/Item/BuyButton",
            "UpgradeButton": "Panel/Upgrade/BuyUpgrade",
            "Price": "Panel/Item/Price", "Tax": "Panel/Tax",
            "PlayerGold": "Panel/Gold", "PlayerGalatics": "Panel/Galactic", "StoreName": "Panel/Title",
            "UpgradeLabels": [f"Panel/Upgrade/Row{i}/Text" for i in range(UPGRADE_ROWS)],
            "Status": "Panel/Status"}},
        {"type": "CanvasNavigation", "fields": {
            "firstSelected": "Panel/Sell/Grid/Slot0",
            "onCancel": [{"target": "", "component": "StoreObject", "operation": "CloseStore"}]}},
    ], "children": [panel, player, offers, drag]}


if __name__ == "__main__":
    write_canvas("StoreScreen.json", build())
