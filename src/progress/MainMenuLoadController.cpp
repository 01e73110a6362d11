/*
 * Runs the main menu's choices: continue, resume or drop a saved mine run, and start a new game.
 * Enabling the menu loads the save, and the choices then act on the loaded state. Each path that
 * leaves the menu first settles which scene the shared ChangeScene points to and then ends in Go.
 * Questions are panels opened and closed through Show, which also manages the focus.
 */
#include "progress/MainMenuLoadController.h"

#include <string>

#include "flow/ChangeScene.h"
#include "localization/LocalizationManager.h"
#include "localization/Text.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"
#include "progress/GameSaving.h"
#include "progress/MineProgressState.h"

UV_REGISTER_COMPONENT(MainMenuLoadController);

void MainMenuLoadController::operations(uv::Operations<MainMenuLoadController>& ops)
{
    ops.Add("LoadGame", &MainMenuLoadController::LoadGame);
    ops.Add("LoadSesion", &MainMenuLoadController::LoadSesion);
    ops.Add("IgnoreSesion", &MainMenuLoadController::IgnoreSesion);
    ops.Add("NewGame", &MainMenuLoadController::NewGame);
    ops.Add("ConfirmNewGame", &MainMenuLoadController::ConfirmNewGame);
    ops.Add("CancelNewGame", &MainMenuLoadController::CancelNewGame);
}

void MainMenuLoadController::Show(const uv::ObjectRef& panel, bool shown)
{
    uv::Object* o = panel.Get();
    if (o == nullptr) return;
    // Showing a panel drops any earlier hold before taking a new one. Hiding releases the hold
    // only when this panel owns it, so hiding a panel that was not open leaves another question's
    // hold in place.
    if (shown || focusHold_.Panel() == panel) focusHold_.Release();
    o->SetActive(shown);
    if (!shown) return;
    // The menu's buttons stay visible behind the question but cannot be reached.
    focusHold_.Hold(*o);
    // A question takes the keyboard and gamepad focus to its first answer; otherwise the focus stays
    // on the menu button behind it, and Enter would press that again.
    if (auto* answer = o->GetComponentInChildren<uv::Selectable>()) uv::ui::SetFocus(o->GetWorld(), answer);
}

void MainMenuLoadController::Awake()
{
    // Remembers the scene set up in the changer, because LoadSesion overwrites it; the other
    // answers put this one back.
    if (ChangeScene* change = changeScene.Get()) target_ = change->Scene;
}

void MainMenuLoadController::OnEnable()
{
    // The result is not used: whether Continue can be pressed rests on SaveExists below.
    GameSaving::LoadGame();
    if (uv::Button* button = ContinueButton.Get()) button->SetInteractable(GameSaving::SaveExists());
    // The listener holds a reference it can test instead of a bare this. A resumeFloor_ of 0 means
    // the question has not been asked yet, so there is no text to translate again.
    uv::Ref<MainMenuLoadController> self(this);
    languageListener_ = Corvanel::Localization::LocalizationManager::LanguageChanged().Add([self] {
        if (MainMenuLoadController* menu = self.Get(); menu != nullptr && menu->resumeFloor_ > 0) menu->ShowResumeQuestion();
    });
}

void MainMenuLoadController::OnDisable()
{
    Corvanel::Localization::LocalizationManager::LanguageChanged().Remove(languageListener_);
}

void MainMenuLoadController::ShowResumeQuestion()
{
    if (uv::Label* text = MineProgressText.Get())
        text->SetText(Corvanel::Localization::Format(Corvanel::Localization::Text("menu.resume_question"),
                                                     {std::to_string(resumeFloor_)}));
}

void MainMenuLoadController::Go()
{
    ChangeScene* change = changeScene.Get();
    if (change == nullptr) {
        uv::log::Error("MainMenuLoadController: no scene changer set");
        return;
    }
    change->GoChangeScene();
}

void MainMenuLoadController::LoadGame()
{
    // Reads no file, as OnEnable has already loaded the save; this only decides whether to ask
    // about a saved run before leaving.
    MineProgressState* mine = MineProgressState::current();
    if (mine != nullptr && mine->UseMineProgress) {
        // Shown counting from 1, so Floor 0 reads as 1. The result also marks the question as
        // asked for the language listener.
        resumeFloor_ = mine->Floor + 1;
        ShowResumeQuestion();
        Show(MineProgressCanvas, true);
        return;
    }
    Go();
}

void MainMenuLoadController::LoadSesion()
{
    ChangeScene* change = changeScene.Get();
    MineProgressState* mine = MineProgressState::current();
    if (change == nullptr || mine == nullptr) {
        uv::log::Error("MainMenuLoadController: cannot resume without a scene changer and a mine progress state");
        return;
    }
    Show(MineProgressCanvas, false);
    // Kept as a plain number so that a value outside the enumeration can be tested and logged.
    int biome = static_cast<int>(mine->BiomeScene);
    // Only a scene of play can be resumed; a snapshot naming the start-up or the menu is damaged.
    if (!IsSceneIndex(biome) || mine->BiomeScene == ScenesIndex::GameInit ||
        mine->BiomeScene == ScenesIndex::LoadinScene || mine->BiomeScene == ScenesIndex::MainMenu) {
        uv::log::Error("MainMenuLoadController: the saved run names scene " + std::to_string(biome) +
                       ", which is no biome; starting at the base instead");
        // The snapshot is reset before leaving, so the same bad scene is not offered again, and
        // the changer gets its original target.
        mine->ResetMineProgress();
        change->Scene = target_;
        Go();
        return;
    }
    change->Scene = mine->BiomeScene;
    Go();
}

void MainMenuLoadController::IgnoreSesion()
{
    // Unlike LoadSesion, this goes on without a mine state, since starting at target_ needs no
    // snapshot.
    if (MineProgressState* mine = MineProgressState::current()) mine->ResetMineProgress();
    Show(MineProgressCanvas, false);
    if (ChangeScene* change = changeScene.Get()) change->Scene = target_;
    Go();
}

void MainMenuLoadController::NewGame()
{
    // The question is asked only when there is a save to lose and a panel to ask with; otherwise
    // the new game starts at once.
    if (GameSaving::SaveExists() && NewGamePanel.Get() != nullptr) {
        Show(NewGamePanel, true);
        return;
    }
    ConfirmNewGame();
}

void MainMenuLoadController::ConfirmNewGame()
{
    // Also reached straight from NewGame with the panel never opened, where hiding it changes
    // nothing.
    Show(NewGamePanel, false);
    // The records are reset before the scene change, so the next scene starts from new-game
    // values.
    GameSaving::NewGame();
    if (ChangeScene* change = changeScene.Get()) change->Scene = target_;
    Go();
}

void MainMenuLoadController::CancelNewGame()
{
    Show(NewGamePanel, false);
}
