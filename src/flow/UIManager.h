#pragma once
// Shows one interface canvas at a time, spawned from the template "UICanvas/" + its layout name,
// plus one overlay canvas beside it.
#include <string>

#include "flow/SingletonManager.h"
#include "platform/content/registry.h"
#include "platform/core/handle.h"

class UIManager : public SingletonManager<UIManager> {
public:
    // Layout names of the game's canvases.
    static constexpr const char* ON_SCREEN_JOYSTICK = "OnScreenJoystick";
    static constexpr const char* ONLY_JOYSTICK = "OnlyJoystick";
    static constexpr const char* PAUSE_MENU = "PauseMenu";
    static constexpr const char* INVENTORY_SCREEN = "InventoryScreen";
    static constexpr const char* BIOME_SELECTION = "BiomeSelectionCanvas";
    static constexpr const char* CLEAN_UI = "CleanUI";
    static constexpr const char* DIALOG_PANEL = "CineamaticDialogCanvas";

    /// The canvas shown now, or none.
    uv::ObjectRef ActCanvas;
    /// The overlay canvas, or none.
    uv::ObjectRef ActAditiveCanvas;
    /// Layout name of ActCanvas.
    std::string CanvasName;
    /// While false, Load changes nothing.
    bool LoadNewUI = true;

    template <class V>
    void fields(V& v)
    {
        v("LoadNewUI", LoadNewUI);
    }
    static void operations(uv::Operations<UIManager>& ops);

    /// Shows the canvas of `name` in place of the current one. The canvas already shown stays as
    /// it is; a layout that is missing or broken is logged and the current canvas stays.
    void Load(const std::string& name);
    /// Load of CLEAN_UI: an empty canvas.
    void Clean();
    /// Shows the canvas of `name` as the overlay, replacing the previous overlay; the main canvas
    /// is not touched. A missing or broken layout is logged and the current overlay stays.
    void LoadAditive(const std::string& name);
    /// Destroys the overlay canvas.
    void CloseAditive();

private:
    /// Spawns "UICanvas/" + name; none (logged) when the layout is missing or broken.
    uv::Object* SpawnLayout(const std::string& name) const;
    std::string AditiveName;
};
