/*
 * Reads the shipped input asset afresh and throws a ContentError for the first thing missing: the
 * file, a map, an action or a control scheme.
 */
#include "app/InputAssetCheck.h"

#include "input/InputMapping.h"
#include "platform/content/content_error.h"
#include "platform/content/packaged.h"
#include "platform/input/input.h"

// Returning normally means nothing was found missing; Game::Start then keeps its general message,
// and otherwise shows the text thrown here.
void CheckInputMappingAsset()
{
    const std::string file = std::string(InputMapping::kAssetPath) + ".json";
    const auto text = uv::packaged::ReadText(file);
    if (!text) throw uv::ContentError(file, "", "missing (no such content file)");
    const auto asset = uv::input::ActionAsset::FromJson(*text, file);
    const uv::input::ActionMap* player = asset->FindActionMap("Player");
    if (player == nullptr) throw uv::ContentError(file, "/maps", "no action map 'Player' (the game's controls)");
    const uv::input::ActionMap* ui = asset->FindActionMap("UI");
    if (ui == nullptr) throw uv::ContentError(file, "/maps", "no action map 'UI' (the menus' controls)");
    const auto need = [&file](const uv::input::ActionMap& map, const char* action) {
        if (map.FindAction(action) == nullptr)
            throw uv::ContentError(file, "/maps", "the map '" + map.Name() + "' has no action '" + action + "'");
    };
// The list macro applies this to each of its names, and #n makes the name a string: an entry Foo
// becomes need(*player, "Foo").
#define INPUT_ASSET_CHECK_PLAYER(n) need(*player, #n);
    INPUTMAPPING_PLAYER_ACTIONS(INPUT_ASSET_CHECK_PLAYER)
#undef INPUT_ASSET_CHECK_PLAYER
#define INPUT_ASSET_CHECK_UI(n) need(*ui, #n);
    INPUTMAPPING_UI_ACTIONS(INPUT_ASSET_CHECK_UI)
#undef INPUT_ASSET_CHECK_UI
    for (const char* scheme : {"Keyboard", "GamePad", "Touch"}) {
        // Index 0 counts as found; only a negative one means the scheme is absent.
        if (asset->FindControlSchemeIndex(scheme) < 0)
            throw uv::ContentError(file, "/controlSchemes", std::string("no control scheme '") + scheme + "'");
    }
}
