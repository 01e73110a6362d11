#pragma once
// The main menu's way into play with the save: it loads the save when the menu shows, offers to
// resume an interrupted mine run (the panel MineProgressCanvas), and starts a new game after
// asking, when a save would be overwritten.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/focus_hold.h"
#include "platform/ui/ui.h"
#include "vocabulary/GameVocabulary.h"

class ChangeScene;

class MainMenuLoadController : public uv::Component {
public:
    uv::Ref<ChangeScene> changeScene;
    /// Asks whether to resume the interrupted run.
    uv::ObjectRef MineProgressCanvas;
    /// The question on MineProgressCanvas; its text names the floor of the run, in the player's
    /// language (again in the new one when the language changes while it is asked).
    uv::Ref<uv::Label> MineProgressText;
    /// Not interactable while there is no save to continue.
    uv::Ref<uv::Button> ContinueButton;
    /// Asks whether a new game may overwrite the save.
    uv::ObjectRef NewGamePanel;

    template <class V>
    void fields(V& v)
    {
        v("changeScene", changeScene);
        v("MineProgressCanvas", MineProgressCanvas);
        v("MineProgressText", MineProgressText);
        v("ContinueButton", ContinueButton);
        v("NewGamePanel", NewGamePanel);
    }
    static void operations(uv::Operations<MainMenuLoadController>& ops);

    /// Continue: with a resumable run asks about it, otherwise changes scene to the target.
    void LoadGame();
    /// Resumes the run: changes scene to the saved biome.
    void LoadSesion();
    /// Declines the run: clears its mark and changes scene to the target.
    void IgnoreSesion();
    /// New game: asks first when a save exists, else starts it.
    void NewGame();
    /// The answers of the new-game question.
    void ConfirmNewGame();
    void CancelNewGame();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Go();
    void ShowResumeQuestion();
    /// Shows or hides a question. While one is shown the menu's other widgets behind it are not
    /// interactable, so the keyboard and gamepad focus cannot wander onto them.
    void Show(const uv::ObjectRef& panel, bool shown);
    /// The menu's widgets behind the question shown, given back when it is hidden.
    uv::FocusHold focusHold_;
    /// The target the menu was authored with (LoadSesion changes the changer's).
    ScenesIndex target_ = ScenesIndex::MainBase;
    /// The floor the resume question names (counted from 1), 0 before it is asked.
    int resumeFloor_ = 0;
    uv::ListenerId languageListener_;
};
