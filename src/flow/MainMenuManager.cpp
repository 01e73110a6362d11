/*
 * Serves the main menu's buttons and keeps track of the settings overlay it opened. OpenSettings
 * has the UIManager load the screen and keeps the resulting canvas in settings_, by which
 * CloseSettings later recognises its own overlay. While enabled, the menu also closes that overlay
 * on each of the three PauseManager requests.
 */
#include "flow/MainMenuManager.h"

#include "flow/ChangeScene.h"
#include "flow/PauseManager.h"
#include "flow/UIManager.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

UV_REGISTER_COMPONENT(MainMenuManager);

void MainMenuManager::operations(uv::Operations<MainMenuManager>& ops)
{
    ops.Add("GoToGame", &MainMenuManager::GoToGame);
    ops.Add("OpenSettings", &MainMenuManager::OpenSettings);
    ops.Add("CloseSettings", &MainMenuManager::CloseSettings);
    ops.Add("Quit", &MainMenuManager::Quit);
}

void MainMenuManager::OnEnable()
{
    // The pause menu's Resume closes the settings; so do its scene buttons, which have no player
    // to answer them here.
    auto close = [self = uv::Ref<MainMenuManager>(this)] {
        if (MainMenuManager* m = self.Get()) m->CloseSettings();
    };
    unPause_ = PauseManager::UnPauseRequested().Add(close);
    // Listening to this request and the next also raises their listener counts, by which
    // PauseManager decides whether to show its two leave buttons.
    toBase_ = PauseManager::ReturnToBaseRequested().Add(close);
    toMenu_ = PauseManager::QuitToMenuRequested().Add(close);
}

void MainMenuManager::OnDisable()
{
    PauseManager::UnPauseRequested().Remove(unPause_);
    PauseManager::ReturnToBaseRequested().Remove(toBase_);
    PauseManager::QuitToMenuRequested().Remove(toMenu_);
}

void MainMenuManager::GoToGame()
{
    ChangeScene* change = CS.Get();
    if (change == nullptr) {
        uv::log::Error("MainMenuManager: no scene changer set");
        return;
    }
    change->GoChangeScene();
}

void MainMenuManager::OpenSettings()
{
    UIManager* ui = UIManager::current();
    if (ui == nullptr) {
        uv::log::Error("MainMenuManager: no interface manager, the settings cannot open");
        return;
    }
    ui->LoadAditive(PauseManager::SETTINGS_SCREEN);
    // The canvas is read back from the manager, so this has to follow the load.
    settings_ = ui->ActAditiveCanvas;
}

void MainMenuManager::CloseSettings()
{
    if (!SettingsOpen()) return;
    UIManager* ui = UIManager::current();
    // Another overlay may have taken the place of this one; it then stays open and only the
    // reference is dropped.
    if (ui != nullptr && ui->ActAditiveCanvas == settings_) ui->CloseAditive();
    settings_ = uv::ObjectRef();
}

bool MainMenuManager::SettingsOpen() const
{
    uv::Object* shown = settings_.Get();
    // An overlay already being destroyed counts as closed, even if the reference still reaches it.
    return shown != nullptr && !shown->IsDestroying();
}

void MainMenuManager::Quit()
{
    uv::app::Quit();
}
