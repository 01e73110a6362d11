#!/usr/bin/env python3
"""Writes content/UICanvas/StorageScreen.json, the base's storage: a 10 x 10 grid of storage slots
(the first UnlockedSlots usable), the player's slots under two tabs (inventory: 17 general slots;
equipment: 3 safe, 2 weapon and 1 pickaxe slot), the junk slot, the amount selector, the sort and
close buttons, the used/unlocked counts, the locked-slot notice and the drag icon. The slot widget
is the bag's (make_inventory_screen.py), as a StorageSlot; the buttons are StorageButtons. Every
widget but the storage grid's slots (moved along the grid in code) says where the keyboard and
gamepad focus goes from it. Every fixed text carries a LocalizationObject with its key
(tools/languages/texts/storage.tsv). Run from anywhere (--out DIR writes into DIR instead)."""

from make_inventory_screen import ALL_KINDS, PITCH, image, keyed, label, rect, slot, stretch, write_canvas

CELL = 36
GRID = 38

# Paths of the widgets the focus moves between.
STORAGE = "Panel/Storage"
INV_TAB, EQ_TAB = "Panel/InvTab", "Panel/EqTab"
JUNK, LESS, MORE = "Panel/Junk/JunkSlot", "Panel/Amount/Less", "Panel/Amount/More"
CLEAN, SORT, CLOSE = "Panel/Clean", "Panel/Sort", "Panel/Close"
GENERAL_COLUMNS = 6


def general(i):
    return f"Panel/Tabs/Inventory/Slot{i}"


def safe(i):
    return f"Panel/Tabs/Equipment/Safe{i}"


def weapon(i):
    return f"Panel/Tabs/Equipment/Weapon{i}"


PICKAXE = "Panel/Tabs/Equipment/Pickaxe0"

# Where the focus goes from each widget (left, right, up, down): the first listed one that can take
# it (locked safe slots cannot); STORAGE stands for the storage grid's usable slot nearest in height. Of the general slots'
# bottom row, each goes down to the widget below it.
BELOW_GENERAL = [[JUNK], [LESS, JUNK], [MORE, LESS, JUNK], [MORE, LESS, JUNK], [SORT]]


def general_links(i):
    row, column = divmod(i, GENERAL_COLUMNS)
    left = [general(i - 1)] if column > 0 else [STORAGE]
    right = [general(i + 1)] if column + 1 < GENERAL_COLUMNS and i + 1 < 17 else []
    up = [general(i - GENERAL_COLUMNS)] if row > 0 else [INV_TAB if column <= 1 else EQ_TAB]
    if i + GENERAL_COLUMNS < 17:
        down = [general(i + GENERAL_COLUMNS)]
    else:
        down = BELOW_GENERAL[column] if column < len(BELOW_GENERAL) else [SORT]
    return left, right, up, down


LINKS = {
    INV_TAB: ([STORAGE], [EQ_TAB], [], [general(0), safe(0)]),
    EQ_TAB: ([INV_TAB], [], [], [general(3), safe(2), safe(1), safe(0)]),
    safe(0): ([STORAGE], [safe(1)], [INV_TAB], [weapon(0)]),
    safe(1): ([safe(0)], [safe(2)], [INV_TAB], [weapon(1)]),
    safe(2): ([safe(1)], [], [EQ_TAB], [PICKAXE]),
    weapon(0): ([STORAGE], [weapon(1)], [safe(0)], [JUNK]),
    weapon(1): ([weapon(0)], [PICKAXE], [safe(1), safe(0)], [LESS, JUNK]),
    PICKAXE: ([weapon(1)], [], [safe(2), safe(1), safe(0)], [MORE, LESS, JUNK]),
    JUNK: ([STORAGE], [LESS, MORE, SORT], [general(12), weapon(0)], [CLEAN]),
    LESS: ([JUNK], [MORE, SORT], [general(13), weapon(1)], [CLEAN]),
    MORE: ([LESS, JUNK], [SORT], [general(15), PICKAXE], [CLEAN]),
    SORT: ([MORE, LESS, JUNK], [], [general(16), PICKAXE], [CLOSE]),
    CLEAN: ([STORAGE], [CLOSE], [JUNK], []),
    CLOSE: ([CLEAN], [], [SORT], []),
}
LINKS.update({general(i): general_links(i) for i in range(17)})
# The left edge of the player's side, where the focus lands from the storage grid's right edge.
SIDE_EDGE = [INV_TAB, general(0), general(6), general(12), safe(0), weapon(0), JUNK, CLEAN]


def with_links(node, path, kind):
    """Makes the node's slot or button a storage one that moves the focus by LINKS[path]."""
    widget = next(c for c in node["components"] if c["type"] in ("InventorySlot", "Button"))
    widget["type"] = kind
    left, right, up, down = LINKS.get(path, ([], [], [], []))
    widget["fields"].update({"left": left, "right": right, "up": up, "down": down})
    return node


def centred(node):
    """Moves the slot's pivot to its centre, where it stays: the icon carried by keys or a gamepad
    hangs at the pivot of the focused slot, and at a corner it would cover the next slot."""
    fields = node["components"][0]["fields"]
    w, h = fields["sizeDelta"]
    x, y = fields["anchoredPosition"]
    fields["pivot"] = [0.5, 0.5]
    fields["anchoredPosition"] = [x + w / 2, y - h / 2]
    return node


def storage_slot(name, path, x, y, kind, allowed, index=0, force=False, text=None, key=None):
    return centred(with_links(slot(name, path, x, y, kind, allowed, index, force, text, key), path + "/" + name, "StorageSlot"))


def small_slot(name, path, x, y, kind, allowed, index=0, force=False):
    s = slot(name, path, x, y, kind, allowed, index, force)
    s["components"][0]["fields"]["sizeDelta"] = [CELL, CELL]
    s = centred(with_links(s, path + "/" + name, "StorageSlot"))
    for child in s["children"]:
        if child["name"] == "Icon":
            child["components"][0] = stretch(4)
        if child["name"] == "Count":
            child["components"][1]["fields"]["fontSize"] = 11
    return s


def button(name, path, text, x, y, w, h, operation, component="StorageController", target="", key=None):
    return with_links({"name": name, "components": [
        rect(x, y, w, h), image([0.22, 0.25, 0.34, 1]),
        {"type": "Button", "fields": {"onClick": [
            {"target": target, "component": component, "operation": operation}]}}],
        "children": [{"name": "Text", "components": [stretch(0), {"type": "Label", "fields": {
            "text": text, "fontSize": 15, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}}] + keyed(key)}]},
        path + "/" + name, "StorageButton")


def group(name, x, y, w, h, kids, active=True):
    node = {"name": name, "components": [rect(x, y, w, h)], "children": kids}
    if not active:
        node["active"] = False
    return node


def build():
    storage = [small_slot(f"Slot{i}", "Panel/Storage", (i % 10) * GRID, (i // 10) * GRID, "Storage", ALL_KINDS, i)
               for i in range(100)]
    general_slots = [storage_slot(f"Slot{i}", "Panel/Tabs/Inventory", (i % 6) * PITCH, (i // 6) * PITCH, "General", ALL_KINDS, i)
               for i in range(17)]
    safe_slots = [storage_slot(f"Safe{i}", "Panel/Tabs/Equipment", i * PITCH, 24, "Safe", ALL_KINDS, i) for i in range(3)]
    weapons = [storage_slot(f"Weapon{i}", "Panel/Tabs/Equipment", i * PITCH, 120, "Weapon", ["Weapon"], i) for i in range(2)]
    pickaxe = [storage_slot("Pickaxe0", "Panel/Tabs/Equipment", 2 * PITCH + 20, 120, "Pickaxe", ["Pickaxe"], 0)]
    junk = [storage_slot("JunkSlot", "Panel/Junk", 0, 0, "Junk", ALL_KINDS, 0, True, "Junk", "storage.junk")]
    equipment_labels = [label("SafeLabel", "Safe", 0, 0, 180, 20, 15, key="storage.safe"),
                        label("WeaponsLabel", "Weapons", 0, 96, 130, 20, 15, key="storage.weapons"),
                        label("PickaxeLabel", "Pickaxe", 2 * PITCH + 20, 96, 120, 20, 15, key="storage.pickaxe")]
    tabs = {"name": "Tabs", "components": [rect(440, 96, 6 * PITCH, 3 * PITCH),
                                           {"type": "StorageTabs", "fields": {
                                               "Inventory": "Panel/Tabs/Inventory", "Equipment": "Panel/Tabs/Equipment",
                                               "InvTab": "Panel/InvTab", "EqTab": "Panel/EqTab"}}],
            "children": [group("Inventory", 0, 0, 6 * PITCH, 3 * PITCH, general_slots),
                         group("Equipment", 0, 0, 6 * PITCH, 3 * PITCH, equipment_labels + safe_slots + weapons + pickaxe, False)]}
    selector = group("Amount", 520, 312, 200, 56, [
        button("Less", "Panel/Amount", "-", 0, 0, 40, 40, "RestStackSwap"),
        label("Amount", "0", 44, 0, 56, 40, 18, "MiddleCenter"),
        button("More", "Panel/Amount", "+", 104, 0, 40, 40, "AddStackSwap"),
        label("Of", "0", 150, 0, 50, 40, 15),
    ])
    locked = group("Locked", 436, 394, 456, 40, [
        {"name": "Back", "components": [stretch(0), image([0.14, 0.15, 0.2, 1], False)]},
        label("Text", "This slot is locked", 8, 4, 440, 32, 16, key="storage.locked")], False)
    # The chosen item's name and its one-line summary, which may take up to three lines.
    info = group("Info", 436, 394, 456, 66, [
        {"name": "Back", "components": [stretch(0), image([0.14, 0.15, 0.2, 1], False)]},
        label("Name", "", 8, 1, 440, 19, 14),
        label("Line", "", 8, 20, 440, 46, 12, "UpperLeft", color=(0.8, 0.8, 0.8, 1))], False)
    panel = {"name": "Panel", "components": [rect(0, 0, 900, 500, (0.5, 0.5), (0.5, 0.5)),
                                             image([0.1, 0.11, 0.16, 0.96], True)],
             "children": [
                 label("Title", "Storage", 20, 10, 220, 36, 28, key="storage.title"),
                 label("UsedLabel", "Used", 250, 16, 80, 24, 15, key="storage.used"),
                 label("Used", "0", 334, 16, 40, 24, 15),
                 label("UnlockedLabel", "of", 378, 16, 44, 24, 15, key="storage.of"),
                 label("Unlocked", "12", 426, 16, 40, 24, 15),
                 group("Storage", 20, 56, 10 * GRID, 10 * GRID, storage),
                 button("InvTab", "Panel", "Inventory", 440, 56, 150, 32, "SetInventory", "StorageTabs", "Panel/Tabs",
                        key="storage.inventory"),
                 button("EqTab", "Panel", "Equipment", 596, 56, 150, 32, "SetEquipment", "StorageTabs", "Panel/Tabs",
                        key="storage.equipment"),
                 tabs,
                 group("Junk", 440, 312, 56, 56, junk),
                 selector,
                 button("Clean", "Panel", "Empty junk", 520, 358, 170, 30, "CleanJunk", key="storage.empty_junk"),
                 button("Sort", "Panel", "Sort", 740, 312, 120, 36, "SortInventory", key="storage.sort"),
                 button("Close", "Panel", "Close", 740, 356, 120, 36, "Close", key="storage.close"),
                 locked,
                 info,
                 label("Help", "Drag, or Enter to pick up and put down. - and + choose how many units move. "
                       "Esc puts back what you carry, then closes.",
                       20, 462, 860, 34, 13, "UpperLeft", color=(0.7, 0.7, 0.7, 1), key="storage.help"),
             ]}
    drag = {"name": "DragItem", "components": [rect(0, 0, 40, 40, (0, 0), (0.5, 0.5)),
                                               image([1, 1, 1, 0.9], False, preserveAspect=True),
                                               {"type": "UIDragItem", "fields": {"icon": "DragItem"}}]}
    # The player's side: its own slot-array owner and drag screen, on an object of their own so that
    # every slot's owner (the canvas root) is the storage.
    player = {"name": "PlayerSide", "components": [
        {"type": "InventoryPlayer", "fields": {"UIController": "PlayerSide"}},
        {"type": "InventoryUIController", "fields": {
            "Controller": "PlayerSide", "isStore": False,
            "GeneralSlots": [f"Panel/Tabs/Inventory/Slot{i}" for i in range(17)],
            "SafeSlots": [f"Panel/Tabs/Equipment/Safe{i}" for i in range(3)],
            "WeaponSlots": [f"Panel/Tabs/Equipment/Weapon{i}" for i in range(2)],
            "PickaxeSlots": "Panel/Tabs/Equipment/Pickaxe0",
            "DragItem": "DragItem"}}]}
    return {"name": "StorageScreen", "components": [
        {"type": "Canvas", "fields": {"sortOrder": 6}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [960, 540],
                                            "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0.5,
                                            "minimumCanvasSize": [920, 520]}},
        {"type": "StorageController", "fields": {
            "UIController": "PlayerSide", "playerInventory": "PlayerSide",
            "UsedSlotsText": "Panel/Used", "UnlockedSlotsText": "Panel/Unlocked",
            "ActText": "Panel/Amount/Amount", "MaxStack": "Panel/Amount/Of",
            "PlayerInventory": "Panel/Tabs/Inventory", "PlayerEquipment": "Panel/Tabs/Equipment",
            "LockedPanel": "Panel/Locked", "StackSeleccion": "Panel/Amount",
            "InfoPanel": "Panel/Info", "ItemName": "Panel/Info/Name", "ItemInfo": "Panel/Info/Line",
            "StorageSlots": [f"Panel/Storage/Slot{i}" for i in range(100)],
            "JunkSlot": JUNK, "StorageGrid": STORAGE, "GridColumns": 10, "SideEdge": SIDE_EDGE}},
        {"type": "CanvasNavigation", "fields": {
            "firstSelected": "Panel/Storage/Slot0",
            "onCancel": [{"target": "", "component": "StorageController", "operation": "Cancel"}]}},
    ], "children": [panel, player, drag]}


if __name__ == "__main__":
    write_canvas("StorageScreen.json", build())
