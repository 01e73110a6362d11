#!/usr/bin/env python3
"""Writes content/UICanvas/InventoryScreen.json, the bag: 17 general slots (6 x 3 grid), 3 safe,
2 weapon and 1 pickaxe slot, a drop slot, the heart rows, both coin counts, the pictures of the
player's skin, pet and ultimate ability, the buff tags, the description panel (rarity, kind tag,
level, short and long text, the more-information button, the melee, ranged, pickaxe and consumable
panels with the consumable's Use button, the skin/pet/ability tags) and the drag icon. Every fixed
text carries a LocalizationObject with its key (tools/languages/texts/bag.tsv); the texts the code
sets start empty. Run from anywhere (--out DIR writes into DIR instead); edit the layout here rather
than in the JSON."""
import argparse
import json
import os

SLOT = 56
# The kind, skin, pet and ability tags of the description panel (wide enough for the longer
# languages' words at their font size).
TAG_WIDTH = 120
PITCH = 64
ALL_KINDS = ["Ore", "Consumable", "Weapon", "Pickaxe", "Collectable", "Coin", "Ammo", "Key"]
KIND_TAGS = [  # by ItemType: Ore, Consumable, Weapon, Pickaxe, Collectable, Coin, Ammo, Key
    [0.55, 0.45, 0.35, 1], [0.85, 0.3, 0.45, 1], [0.75, 0.3, 0.25, 1], [0.45, 0.5, 0.6, 1],
    [0.6, 0.5, 0.2, 1], [0.8, 0.65, 0.15, 1], [0.35, 0.5, 0.3, 1], [0.4, 0.4, 0.7, 1],
]
BUFFS = ["MoveBuff", "MoveDebuff", "AttackBuff", "AttackDebuff", "ResistanceBuff", "ResistanceDebuff", "Health"]
# The stars after a weapon's level ("Lv 2" comes from the language): none for items without one.
STARS = ["", "\u2605", "\u2605\u2605", "\u2605\u2605\u2605", "\u2605\u2605\u2605\u2605", "\u2605\u2605\u2605\u2605\u2605"]
RARITIES = [
    [0.6, 0.6, 0.6, 1], [0.95, 0.95, 0.95, 1], [0.35, 0.8, 0.35, 1], [0.3, 0.55, 1, 1],
    [0.7, 0.35, 0.9, 1], [1, 0.6, 0.15, 1], [0.9, 0.2, 0.2, 1], [0, 0, 0, 0],
]


def rect(x, y, w, h, anchor=(0, 1), pivot=(0, 1)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
        "anchoredPosition": [x, -y if anchor[1] == 1 else y], "sizeDelta": [w, h]}}


def stretch(inset=0):
    return {"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
        "anchoredPosition": [0, 0], "sizeDelta": [-2 * inset, -2 * inset]}}


def image(color, raycast=True, **more):
    fields = {"color": color, "raycastTarget": raycast}
    fields.update(more)
    return {"type": "Image", "fields": fields}


def localized(key):
    """Shows the text of `key` in the player's language on the label beside it, at once on a change."""
    return {"type": "LocalizationObject", "fields": {"AffectedComponents": "Text", "key": key}}


def keyed(key):
    """The LocalizationObject for `key` as a list of one, or none without a key (a text the code sets)."""
    return [localized(key)] if key else []


def label(name, text, x, y, w, h, size=18, align="MiddleLeft", color=(1, 1, 1, 1), key=None):
    return {"name": name, "components": [rect(x, y, w, h), {"type": "Label", "fields": {
        "text": text, "fontSize": size, "alignment": align, "color": list(color)}}] + keyed(key)}


def button(name, text, x, y, w, h, operation, component="InventoryUIController", target="", argument=None,
           size=14, key=None):
    call = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        call["argument"] = argument
    return {"name": name, "components": [
        rect(x, y, w, h), image([0.22, 0.25, 0.34, 1]), {"type": "Button", "fields": {"onClick": [call]}}],
        "children": [{"name": "Text", "components": [stretch(0), {"type": "Label", "fields": {
            "text": text, "fontSize": size, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}}] + keyed(key)}]}


def tag(name, text, color, x=0, y=0, w=TAG_WIDTH, h=20, active=True, key=None):
    node = {"name": name, "components": [rect(x, y, w, h), image(color, False)],
            "children": [{"name": "Text", "components": [stretch(0), {"type": "Label", "fields": {
                "text": text, "fontSize": 11, "alignment": "MiddleCenter", "color": [1, 1, 1, 1], "wrap": False}}]
                + keyed(key)}]}
    if not active:
        node["active"] = False
    return node


def tag_row(name, x, y, w, h=22):
    return {"name": name, "components": [rect(x, y, w, h), {"type": "HorizontalLayoutGroup", "fields": {
        "spacing": 4, "childHeight": h, "childAlignment": "MiddleLeft"}}]}


def slot(name, path, x, y, kind, allowed, index=0, force=False, text=None, key=None):
    children = [
        {"name": "Rarity", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                                  "anchoredPosition": [0, 0], "sizeDelta": [0, 4]}},
            image([0, 0, 0, 0], False)]},
        {"name": "Icon", "components": [stretch(8), image([1, 1, 1, 1], False, preserveAspect=True)]},
        {"name": "Count", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                                  "anchoredPosition": [-3, 4], "sizeDelta": [-6, 18]}},
            {"type": "Label", "fields": {"text": "", "fontSize": 14, "alignment": "LowerRight",
                                         "color": [1, 1, 1, 1], "wrap": False}}]},
    ]
    if text:
        children.append({"name": "Caption", "components": [stretch(0), {"type": "Label", "fields": {
            "text": text, "fontSize": 11, "alignment": "MiddleCenter", "color": [0.8, 0.8, 0.8, 1]}}] + keyed(key)})
    me = path + "/" + name
    return {"name": name, "components": [
        rect(x, y, SLOT, SLOT),
        image([0.2, 0.22, 0.28, 1]),
        {"type": "InventorySlot", "fields": {
            "controller": "", "Sprite": me + "/Icon", "RarityFrame": me + "/Rarity", "Rarities": RARITIES,
            "StackText": me + "/Count", "AllowedTypes": allowed, "slotType": kind,
            "forceIndex": force, "index": index, "CanDrag": True}},
    ], "children": children}


def build():
    general = [slot(f"Slot{i}", "Panel/General", (i % 6) * PITCH, (i // 6) * PITCH, "General", ALL_KINDS, i)
               for i in range(17)]
    safe = [slot(f"Safe{i}", "Panel/Safe", i * PITCH, 0, "Safe", ALL_KINDS, i) for i in range(3)]
    weapons = [slot(f"Weapon{i}", "Panel/Weapons", i * PITCH, 0, "Weapon", ["Weapon"], i) for i in range(2)]
    pickaxe = [slot("Pickaxe0", "Panel/Pickaxe", 0, 0, "Pickaxe", ["Pickaxe"], 0)]
    drop = [slot("DropSlot", "Panel/Drop", 0, 0, "Drop", ALL_KINDS, 0, True, "Drop", "bag.drop")]

    def group(name, x, y, w, h, kids):
        return {"name": name, "components": [rect(x, y, w, h)], "children": kids}

    def row(name, extra):
        return {"name": name, "components": [rect(0, 0, 0, 28), *extra,
                                             {"type": "HorizontalLayoutGroup", "fields": {
                                                 "spacing": 2, "childWidth": 24, "childHeight": 24,
                                                 "childAlignment": "MiddleLeft"}}]}

    hearts = group("Health", 480, 56, 400, 28, [
        row("EmptyHearts", []),
        row("Hearts", [image([1, 1, 1, 1], True, type="Filled", fillMethod="Horizontal", fillOrigin="Left"),
                       {"type": "Mask", "fields": {"showMaskGraphic": False}}]),
    ])
    def hidden(node):
        node["active"] = False
        return node

    def stats(name, rows, extra=()):
        kids = []
        for i, (caption, field) in enumerate(rows):
            kids.append(label(caption + "Label", caption, 0, i * 26, 110, 22, 14, color=(0.7, 0.75, 0.85, 1),
                              key="bag." + caption.lower()))
            kids.append(label(field, "", 114, i * 26, 82, 22, 15))
        return hidden({"name": name, "components": [rect(8, 132, 384, 130)], "children": kids + list(extra)})

    info_path = "Panel/Info"
    info = {"name": "Info", "components": [rect(480, 180, 400, 270), image([0.14, 0.15, 0.2, 1], False)],
            "children": [
                {"name": "Rarity", "components": [rect(8, 8, 72, 72), image([0.6, 0.6, 0.6, 1], False)]},
                {"name": "Icon", "components": [rect(16, 16, 56, 56), image([1, 1, 1, 1], False, preserveAspect=True)]},
                label("Name", "", 90, 8, 226, 26, 15),
                tag("Tag", "", KIND_TAGS[0], 90, 40),
                {"name": "SkinInfo", "active": False, "components": [rect(90, 40, TAG_WIDTH, 20)], "children": [
                    tag("SkinTag", "Skin", [0.3, 0.55, 0.75, 1], active=False, key="bag.tag_skin"),
                    tag("PetTag", "Pet", [0.35, 0.65, 0.4, 1], active=False, key="bag.tag_pet"),
                    tag("UltiTag", "Ability", [0.7, 0.4, 0.8, 1], active=False, key="bag.tag_ability"),
                    button("Change", "Change", TAG_WIDTH + 8, -3, 110, 26, "EquipNextLook", key="bag.change")]},
                label("Level", "", 90 + TAG_WIDTH + 8, 40, 302 - TAG_WIDTH - 8, 20, 13, color=(1, 0.85, 0.3, 1)),
                button("More", "", 320, 8, 72, 26, "ChangePanel"),
                hidden(label("ShortDesc", "", 8, 88, 384, 40, 13, "UpperLeft", (0.85, 0.85, 0.85, 1))),
                hidden(label("LongDesc", "", 8, 88, 384, 174, 14, "UpperLeft", (0.85, 0.85, 0.85, 1))),
                stats("Melee", [("Damage", "Damage"), ("Speed", "Speed")], [tag_row("Tags", 200, 0, 184)]),
                stats("Range", [("Damage", "Damage"), ("Speed", "Speed"), ("Ammo", "Ammo")],
                      [tag_row("Tags", 200, 0, 184)]),
                stats("Pickaxe", [("Tier", "Tier")], [tag_row("Tags", 200, 0, 184)]),
                hidden({"name": "Consumable", "components": [rect(8, 132, 384, 130)], "children": [
                    label("Effects", "", 0, 0, 284, 50, 13, "UpperLeft"),
                    label("LastsLabel", "Lasts", 0, 52, 80, 22, 14, color=(0.7, 0.75, 0.85, 1), key="bag.lasts"),
                    label("Duration", "", 86, 52, 200, 22, 15),
                    button("Use", "Use", 292, 0, 90, 32, "UseActiveItem", size=16, key="bag.use")]}),
                label("Message", "", 8, 244, 384, 22, 14, color=(1, 0.6, 0.3, 1)),
            ]}
    companions = group("Look", 480, 130, 140, 44, [
        {"name": name, "components": [rect(i * 46, 0, 40, 40), image([0.2, 0.22, 0.28, 1]),
                                      {"type": "Button", "fields": {"onClick": [
                                          {"target": "", "component": "InventoryUIController",
                                           "operation": "DescribeSkinInfo", "argument": i}]}}]
                        + ([{"type": "SkinInfo", "fields": {"controller": ""}}] if name == "Skin" else []),
         "children": [{"name": "Picture", "components": [stretch(4), image([1, 1, 1, 1], False, preserveAspect=True)]}]}
        for i, name in enumerate(["Skin", "Pet", "Ulti"])])
    buffs = tag_row("Buffs", 616, 140, 272, 22)
    panel = {"name": "Panel", "components": [rect(0, 0, 900, 500, (0.5, 0.5), (0.5, 0.5)),
                                             image([0.1, 0.11, 0.16, 0.96], True)],
             "children": [
                 label("Title", "Bag", 20, 10, 300, 36, 28, key="bag.title"),
                 group("General", 20, 56, 6 * PITCH, 3 * PITCH, general),
                 label("SafeLabel", "Safe", 20, 256, 180, 20, 16, key="bag.safe"),
                 group("Safe", 20, 280, 3 * PITCH, SLOT, safe),
                 label("WeaponsLabel", "Weapons", 232, 256, 130, 20, 16, key="bag.weapons"),
                 group("Weapons", 232, 280, 2 * PITCH, SLOT, weapons),
                 label("PickaxeLabel", "Pickaxe", 372, 256, 104, 20, 14, key="bag.pickaxe"),
                 group("Pickaxe", 372, 280, SLOT, SLOT, pickaxe),
                 group("Drop", 20, 380, SLOT, SLOT, drop),
                 label("DropHint", "Drop a stack here to leave it on the ground", 88, 390, 360, 36, 14, key="bag.drop_hint"),
                 hearts,
                 label("GoldLabel", "Gold", 480, 100, 92, 26, 18, color=(1, 0.85, 0.3, 1), key="bag.gold"),
                 label("Gold", "0", 574, 100, 80, 26, 18),
                 label("GalacticLabel", "Galactic", 656, 100, 144, 26, 18, color=(0.5, 0.8, 1, 1), key="bag.galactic"),
                 label("Galactic", "0", 802, 100, 80, 26, 18),
                 companions,
                 buffs,
                 info,
                 label("Help", "Drag between slots, or Enter to pick up and put down. I uses a potion, P closes the bag.",
                       20, 458, 860, 36, 14, color=(0.7, 0.7, 0.7, 1), key="bag.help"),
             ]}
    drag = {"name": "DragItem", "components": [rect(0, 0, 48, 48, (0, 0), (0.5, 0.5)),
                                               image([1, 1, 1, 0.9], False, preserveAspect=True),
                                               {"type": "UIDragItem", "fields": {"icon": "DragItem"}}]}
    return {"name": "InventoryScreen", "components": [
        {"type": "Canvas", "fields": {"sortOrder": 5}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [960, 540],
                                            "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0.5,
                                            "minimumCanvasSize": [920, 520]}},
        {"type": "InventoryPlayer", "fields": {"UIController": ""}},
        {"type": "InventoryUIController", "fields": {
            "Controller": "",
            "HealthParent": "Panel/Health/Hearts", "EmptyHealthParent": "Panel/Health/EmptyHearts",
            "HeartPrefab": "templates/player/hud/Hearth", "EmptyHeartPrefab": "templates/player/hud/EmptyHearth",
            "HealthMask": "Panel/Health/Hearts",
            "GeneralSlots": [f"Panel/General/Slot{i}" for i in range(17)],
            "SafeSlots": [f"Panel/Safe/Safe{i}" for i in range(3)],
            "WeaponSlots": [f"Panel/Weapons/Weapon{i}" for i in range(2)],
            "PickaxeSlots": "Panel/Pickaxe/Pickaxe0",
            "RarityInfoIcons": RARITIES[:7], "TypeTags": KIND_TAGS,
            "SkinTag": info_path + "/SkinInfo/SkinTag", "PetTag": info_path + "/SkinInfo/PetTag",
            "UltiTag": info_path + "/SkinInfo/UltiTag",
            "BuffsParent": "Panel/Buffs", "DebufTags": [f"templates/inventoryui/BuffTag{b}" for b in BUFFS],
            "PlayerSkin": "Panel/Look/Skin/Picture", "PlayerPet": "Panel/Look/Pet/Picture",
            "PlayerUlti": "Panel/Look/Ulti/Picture",
            "InfoPanel": info_path, "ItemDesc": info_path + "/LongDesc",
            "ItemIcon": info_path + "/Icon", "TagType": info_path + "/Tag", "TagTypeText": info_path + "/Tag/Text",
            "RarityIcon": info_path + "/Rarity", "LevelIcon": info_path + "/Level", "Stars": STARS,
            "ItemName": info_path + "/Name", "ShortDesc": info_path + "/ShortDesc", "LongDesc": info_path + "/LongDesc",
            "MoreInfoText": info_path + "/More/Text",
            "WeaponStats": info_path + "/Melee", "Melee_TagParent": info_path + "/Melee/Tags",
            "Melee_Damage": info_path + "/Melee/Damage", "Melee_Speed": info_path + "/Melee/Speed",
            "RangeStats": info_path + "/Range", "Range_TagParent": info_path + "/Range/Tags",
            "Range_Damage": info_path + "/Range/Damage", "Range_Speed": info_path + "/Range/Speed",
            "Range_Ammo": info_path + "/Range/Ammo",
            "PickaxeStats": info_path + "/Pickaxe", "Pickaxe_TagParent": info_path + "/Pickaxe/Tags",
            "Pickaxe_Tier": info_path + "/Pickaxe/Tier",
            "ConsumableStats": info_path + "/Consumable", "Consumable_Effects": info_path + "/Consumable/Effects",
            "Consumable_DurationTime": info_path + "/Consumable/Duration",
            "UseMessage": info_path + "/Message",
            "GeneralSkinInfo": info_path + "/SkinInfo",
            "saveOnClose": True,
            "CoinAmount": "Panel/Gold", "GalacticAmount": "Panel/Galactic",
            "DragItem": "DragItem"}},
        {"type": "CanvasNavigation", "fields": {
            "firstSelected": "Panel/General/Slot0",
            "onCancel": [{"target": "", "component": "InventoryUIController", "operation": "CancelDrag"}]}},
    ], "children": [panel, drag]}


def write_canvas(file_name, canvas):
    """Writes `canvas` as content/UICanvas/<file_name> (or into --out)."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(root, "content", "UICanvas"))
    folder = parser.parse_args().out
    os.makedirs(folder, exist_ok=True)
    out = os.path.join(folder, file_name)
    with open(out, "w") as f:
        json.dump(canvas, f, indent=2)
        f.write("\n")
    print("wrote", os.path.normpath(out))


if __name__ == "__main__":
    write_canvas("InventoryScreen.json", build())
