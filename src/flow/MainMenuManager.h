#pragma once
// The main menu's own buttons: into the game, the settings (the settings screen shown over the menu
// until its Back) and quitting.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

class ChangeScene;

class MainMenuManager : public uv::Component {
public:
    uv::Ref<ChangeScene> CS;

    template <class V>
    void fields(V& v)
    {
        v("CS", CS);
    }
    static void operations(uv::Operations<MainMenuManager>& ops);

    /// Changes scene through CS.
    void GoToGame();
    /// Shows the settings screen as the overlay of the interface manager.
    void OpenSettings();
    /// Closes the settings overlay this menu opened.
    void CloseSettings();
    /// Ends the game.
    void Quit();

    /// True while the settings overlay this menu opened is shown.
    bool SettingsOpen() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uv::ObjectRef settings_;
    uv::ListenerId unPause_;
    uv::ListenerId toBase_;
    uv::ListenerId toMenu_;
};
