#!/usr/bin/env python3
"""Writes content/UICanvas/CineamaticDialogCanvas.json, the dialog panel of cinematics and
conversations: the speaker's animated portrait and name, the line being revealed, and the dialog
button (a press hurries the line, then moves on; holding it skips, its bar filling as it is held),
with the hint that says so. Cancel (Escape, the east face button) skips too. The texts come from the
language: the name and the lines by the keys the dialog hands over, the button and the hint by their
own keys. Run from anywhere (--out DIR writes into DIR instead)."""

from make_inventory_screen import image, rect, stretch, write_canvas

PANEL_W, PANEL_H = 880, 176
NAME_COLOR = (1, 0.85, 0.45, 1)
HINT_COLOR = (0.72, 0.75, 0.85, 1)


def call(operation, component="CanvasDialogController"):
    return {"target": "", "component": component, "operation": operation}


def text_label(name, x, y, w, h, size, color=(1, 1, 1, 1), font="fonts/DejaVuSans.ttf", align="UpperLeft", key=None):
    components = [rect(x, y, w, h), {"type": "Label", "fields": {
        "text": "", "font": font, "fontSize": size, "alignment": align, "color": list(color)}}]
    if key is not None:
        components.append({"type": "LocalizationObject", "fields": {"AffectedComponents": "Text", "key": key}})
    return {"name": name, "components": components}


def build():
    portrait = {"name": "Portrait", "components": [
        rect(16, 16, 112, 112), image([1, 1, 1, 1], False, preserveAspect=True),
        {"type": "Animator", "fields": {"animationSet": "anim/cinematics/PortraitMiner"}},
        {"type": "AnimatedImage"}]}
    frame = {"name": "PortraitFrame", "components": [rect(12, 12, 120, 120), image([0.5, 0.42, 0.3, 1], False)]}
    name = text_label("Name", 148, 12, 520, 30, 22, NAME_COLOR, "fonts/DejaVuSans-Bold.ttf", "MiddleLeft")
    name["components"].append({"type": "LocalizationObject", "fields": {"AffectedComponents": "Text", "key": ""}})
    line = text_label("Text", 148, 46, 716, 82, 19)
    hint = text_label("Hint", 148, 138, 520, 26, 14, HINT_COLOR, align="MiddleLeft", key="dialog.button.hold_to_skip")
    button = {"name": "Next", "components": [
        rect(684, 132, 180, 36), image([0.22, 0.25, 0.34, 1]),
        {"type": "Button", "fields": {"onClick": [call("SpeedDialog")]}},
        {"type": "LocalizationObject", "fields": {"AffectedComponents": "ButtonUI", "key": "dialog.button.next"}},
        {"type": "DialogButton", "fields": {"HoldSeconds": 1.0, "Button": "Panel/Next", "HoldFill": "Panel/Next/Hold"}}],
        "children": [
            {"name": "Label", "components": [stretch(4), {"type": "Label", "fields": {
                "text": "", "font": "fonts/DejaVuSans-Bold.ttf", "fontSize": 17, "alignment": "MiddleCenter",
                "color": [1, 1, 1, 1]}}]},
            {"name": "Hold", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                                     "anchoredPosition": [0, 0], "sizeDelta": [0, 4]}},
                image([1, 0.85, 0.45, 1], False, type="Filled", fillMethod="Horizontal", fillOrigin="Left",
                      fillAmount=0)]}]}
    panel = {"name": "Panel", "active": False, "components": [
        rect(0, 16, PANEL_W, PANEL_H, anchor=(0.5, 0), pivot=(0.5, 0)), image([0.08, 0.09, 0.13, 0.92], False)],
        "children": [frame, portrait, name, line, hint, button]}
    # The texts of the lines reach the controller through this object's hook, one per key.
    lines = {"name": "Lines", "components": [{"type": "LocalizationObject", "fields": {
        "AffectedComponents": "CustomComponent", "multipleStrings": True, "keys": [],
        "ForCustomComponent": [call("AddDialog")]}}]}
    return {"name": "CineamaticDialogCanvas", "components": [
        {"type": "Canvas", "fields": {"sortOrder": 8}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [960, 540],
                                            "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0.5,
                                            "minimumCanvasSize": [900, 480]}},
        {"type": "CanvasNavigation", "fields": {"firstSelected": "Panel/Next", "onCancel": [call("Skip")]}},
        {"type": "CanvasDialogController", "fields": {
            "DialogPanel": "Panel", "NameText": "Panel/Name", "DialogTextLoc": "Lines",
            "SpriteChar": "Panel/Portrait", "DialogText": "Panel/Text", "DefaultTextTime": 0.03}}],
        "children": [panel, lines]}


if __name__ == "__main__":
    write_canvas("CineamaticDialogCanvas.json", build())
