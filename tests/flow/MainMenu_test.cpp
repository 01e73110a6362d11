// The ways into a change: ChangeScene with and without the player's leave hook and without a
// controller, the first change at start-up, and the main menu: the save loaded when it shows,
// Continue and its resume question, New game and its overwrite question, the settings overlay and
// quitting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/ChangeScene.h"
#include "flow/GameInitChangeScene.h"
#include "flow/MainMenuManager.h"
#include "flow/PauseManager.h"
#include "flow/UIManager.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "progress/GameSaving.h"
#include "progress/MainMenuLoadController.h"
#include "progress/MineProgressState.h"
#include "scene_change_fixture.h"

namespace {

/// The scene game plus a small pause canvas, with fake save hooks.
class MainMenuTest : public SceneChangeTest {
protected:
    // Writes the canvas files, sets the save hooks and creates the lasting objects, in that order,
    // so the hooks answer from the test's own members before any menu is built.
    MainMenuTest()
    {
        // An output file stream does not create missing folders; without this the two canvas files
        // would silently not be written.
        std::filesystem::create_directories(uv::packaged::Root() / "UICanvas");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before a canvas is loaded from it.
        std::ofstream(uv::packaged::Root() / "UICanvas" / "PauseMenu.json")
            << R"({"name": "PauseMenu", "components": [{"type": "Canvas"}]})";
        std::ofstream(uv::packaged::Root() / "UICanvas" / "SettingsScreen.json")
            << R"({"name": "SettingsScreen", "components": [{"type": "Canvas"}]})";
        // The hook reads saveExists when it is called, not now, so a test may change the flag at
        // any point before the menu is shown.
        GameSaving::SetLoader([this] {
            calls.push_back("load");
            return saveExists;
        });
        GameSaving::SetSaveExists([this] { return saveExists; });
        GameSaving::SetNewGame([this] { calls.push_back("new game"); });

        uv::Object* lasting = world->CreateObject("Lasting", services);
        ui = lasting->AddComponent<UIManager>();
        ui->init();
        mine = lasting->AddComponent<MineProgressState>();
    }
    // The hooks are static and capture this fixture or a test's locals. Left set, they would call
    // into dead objects from the next test. The leave hook is cleared here too because single
    // tests set it and do not clear it themselves.
    ~MainMenuTest() override
    {
        GameSaving::SetLoader(nullptr);
        GameSaving::SetSaveExists(nullptr);
        GameSaving::SetNewGame(nullptr);
        ChangeScene::SetLeavePlayer(nullptr);
    }

    /// The menu as its canvas sets it up: a changer to the base, the load controller with its two
    /// panels and the Continue button, and the menu's own buttons.
    void BuildMenu()
    {
        // The menu is built inactive because showing it makes the load controller load the save.
        // The final SetActive must come after every field is wired. Each call builds another menu
        // and points the members below at the new one, so pointers to an earlier menu have to be
        // kept by the test.
        uv::Object* menu = world->CreateObjectInactive("Menu");
        change = menu->AddComponent<ChangeScene>();
        change->Scene = ScenesIndex::MainBase;
        manager = menu->AddComponent<MainMenuManager>();
        manager->CS = change;
        loader = menu->AddComponent<MainMenuLoadController>();
        loader->changeScene = change;
        // Both panels start inactive in their own right and stay so when the menu is shown, so
        // ActiveSelf turns true only once a question is asked.
        resume = world->CreateObjectInactive("Resume");
        resume->SetParent(menu, false);
        loader->MineProgressCanvas = resume;
        loader->MineProgressText = resume->AddComponent<uv::Label>();
        newGame = world->CreateObjectInactive("NewGame");
        newGame->SetParent(menu, false);
        loader->NewGamePanel = newGame;
        uv::Object* cont = world->CreateObject("Continue");
        cont->SetParent(menu, false);
        continueButton = cont->AddComponent<uv::Button>();
        loader->ContinueButton = continueButton;
        menu->SetActive(true);
    }

    // Read by both the load hook and the save-exists hook; set it before BuildMenu or before the
    // action that asks for it.
    bool saveExists = true;
    // Records loads and new games in the order they happen. Asking whether a save exists leaves no
    // entry, so tests can compare the whole list.
    std::vector<std::string> calls;
    UIManager* ui = nullptr;
    MineProgressState* mine = nullptr;
    ChangeScene* change = nullptr;
    MainMenuManager* manager = nullptr;
    MainMenuLoadController* loader = nullptr;
    uv::Object* resume = nullptr;
    uv::Object* newGame = nullptr;
    uv::Button* continueButton = nullptr;
};

TEST_F(MainMenuTest, ChangeSceneLeavesThePlayerFirstOnlyWhenAHookIsSet)
{
    uv::Object* o = world->CreateObject("Changer");
    ChangeScene* cs = o->AddComponent<ChangeScene>();
    cs->Scene = ScenesIndex::MainMenu;

    // No player manager (the main menu): straight to the controller.
    cs->GoChangeScene();
    // The change counts as running as soon as the call returns, with no frame in between; the
    // index it asks for is the value of ScenesIndex::MainMenu, 2.
    EXPECT_TRUE(controller->Changing());
    EXPECT_EQ(controller->I_GoToScene, 2);
    RunChange();
    EXPECT_EQ(ActiveName(), "SceneMenu");

    // Starts as true so that the false expected later can only come from the hook having run while
    // the controller was still idle.
    bool changingWhenLeft = true;
    int left = 0;
    ChangeScene::SetLeavePlayer([&] {
        ++left;
        changingWhenLeft = controller->Changing();
    });
    uv::Object* o2 = world->CreateObject("Changer2");
    ChangeScene* cs2 = o2->AddComponent<ChangeScene>();
    cs2->SetScene(8);
    cs2->GoChangeScene();
    // The first change ran before the hook was set, so one call in total means one call for this
    // change.
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(changingWhenLeft) << "the player leaves before the change starts";
    RunChange();
    EXPECT_EQ(ActiveName(), "SceneBiome");
}

TEST_F(MainMenuTest, ChangeSceneWithoutAControllerLogsAndDoesNothing)
{
    world->Destroy(&controller->GetObject());
    // The frame lets the destruction take effect; the precondition that no controller is current
    // is checked right after it.
    Frames(1);
    ASSERT_EQ(SceneController::current(), nullptr);
    int left = 0;
    // The hook is set here to prove that the controller is looked for before the player leaves. In
    // the other order the player would have left for a change that never comes.
    ChangeScene::SetLeavePlayer([&] { ++left; });
    uv::Object* o = world->CreateObject("Changer");
    ChangeScene* cs = o->AddComponent<ChangeScene>();
    uv::log::Capture log;
    cs->GoChangeScene();
    EXPECT_TRUE(log.Contains("no scene controller"));
    EXPECT_EQ(left, 0) << "the player keeps its state when no change can happen";
    // A second's worth of frames gives a change started by mistake time to show itself.
    Frames(60);
    EXPECT_EQ(ActiveName(), "SceneA");
}

TEST_F(MainMenuTest, SetSceneRefusesIndicesThatNameNoSceneOfTheGame)
{
    uv::Object* o = world->CreateObject("Changer");
    ChangeScene* cs = o->AddComponent<ChangeScene>();
    cs->Scene = ScenesIndex::MainBase;
    // A range check alone would not pass: 7 is refused although 8, just above it, is accepted
    // below. After each refusal the scene set earlier must still be in place, so a bad index
    // cannot leave the changer half set.
    for (int bad : {-1, 7, 10, 1000}) {
        uv::log::Capture log;
        cs->SetScene(bad);
        EXPECT_TRUE(log.Contains("is not a scene of the game")) << bad;
        EXPECT_EQ(cs->Scene, ScenesIndex::MainBase) << bad;
    }
    cs->SetScene(8);
    EXPECT_EQ(cs->Scene, ScenesIndex::Biome_1);
}

TEST_F(MainMenuTest, TheFirstChangeStartsWhenTheStartSceneRuns)
{
    // Created inactive so that cs is assigned before the component can run for the first time.
    uv::Object* o = world->CreateObjectInactive("GameInit");
    ChangeScene* cs = o->AddComponent<ChangeScene>();
    cs->Scene = ScenesIndex::MainMenu;
    o->AddComponent<GameInitChangeScene>()->cs = cs;
    o->SetActive(true);
    EXPECT_FALSE(controller->Changing()) << "not before its first run";
    // Activation alone starts nothing; the change is asked for in the object's first frame.
    Frames(1);
    EXPECT_TRUE(controller->Changing());
    RunChange();
    EXPECT_EQ(ActiveName(), "SceneMenu");
}

TEST_F(MainMenuTest, TheMenuLoadsTheSaveWhenShownAndContinueNeedsASave)
{
    for (bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "with a save" : "without a save");
        saveExists = exists;
        // Drops the entries of the round before, so the list below shows what this one menu did.
        calls.clear();
        BuildMenu();
        // Showing the menu loads exactly once. Both hooks answer from saveExists, so Continue is
        // enabled in the first round and disabled in the second.
        EXPECT_EQ(calls, (std::vector<std::string>{"load"}));
        EXPECT_EQ(continueButton->interactable, exists);
    }
}

TEST_F(MainMenuTest, ContinueWithAnInterruptedRunAsksInsteadOfChanging)
{
    mine->UseMineProgress = true;
    // Floors are stored counting from zero and shown counting from one, so 2 reads as floor 3 in
    // the question.
    mine->Floor = 2;
    mine->BiomeScene = ScenesIndex::Biome_1;
    BuildMenu();
    loader->LoadGame();
    EXPECT_TRUE(resume->ActiveSelf());
    EXPECT_EQ(loader->MineProgressText->text, "Resume your run on floor 3?");
    EXPECT_FALSE(controller->Changing());
}

// With the keys or a pad the question's first answer takes the focus; left on Continue behind the
// question, Enter would only ask again.
TEST_F(MainMenuTest, TheResumeQuestionTakesTheFocusToItsAnswersAndKeepsItThere)
{
    mine->UseMineProgress = true;
    BuildMenu();
    uv::Object* menu = continueButton->GetObject().Parent();
    menu->AddComponent<uv::Canvas>();
    menu->AddComponent<uv::RectTransform>();
    continueButton->GetObject().AddComponent<uv::RectTransform>();
    // A menu button below the question, hidden behind it (the menu's Settings).
    uv::Object* behind = world->CreateObject("Settings");
    behind->SetParent(menu, false);
    auto* behindRect = behind->AddComponent<uv::RectTransform>();
    // The answers sit at x -80 and 80 on one line and this button's centre lies 60 below that
    // line, between them. That makes it a natural target for a move Down, which is the move the
    // question has to block.
    behindRect->anchoredPosition = {0, -60};
    behindRect->sizeDelta = {200, 40};
    auto* settings = behind->AddComponent<uv::Button>();
    resume->AddComponent<uv::RectTransform>();
    // Creates one answer button inside the question's panel. The two differ only in x, so Left and
    // Right are the moves that lead from one to the other.
    auto answerAt = [&](const char* name, float x) {
        uv::Object* answer = world->CreateObject(name);
        answer->SetParent(resume, false);
        auto* rect = answer->AddComponent<uv::RectTransform>();
        rect->anchoredPosition = {x, 0};
        rect->sizeDelta = {120, 40};
        return answer->AddComponent<uv::Button>();
    };
    auto* first = answerAt("Resume", -80);
    auto* second = answerAt("Base", 80);
    Frames(1);
    // The focus has to start on Continue, as it would after pressing it; otherwise the later check
    // could pass without the focus having moved.
    ASSERT_TRUE(uv::ui::SetFocus(*world, continueButton));
    loader->LoadGame();
    // The focus is checked a frame after the question opens, not in the same call.
    Frames(1);
    EXPECT_EQ(uv::ui::Focused(*world), first);
    // The keys move between the answers only: never onto the buttons behind the question.
    for (uv::ui::MoveDirection d : {uv::ui::MoveDirection::Right, uv::ui::MoveDirection::Down,
                                    uv::ui::MoveDirection::Left, uv::ui::MoveDirection::Up}) {
        // Either answer is accepted after each move, since only leaving the question is wrong.
        // Down and Up have no answer in their direction, so they are the moves that would reach
        // the menu behind.
        uv::ui::Navigate(*world, d);
        Frames(1);
        uv::Selectable* now = uv::ui::Focused(*world);
        EXPECT_TRUE(now == first || now == second) << "the focus left the question";
    }
    EXPECT_FALSE(settings->IsInteractable());
    loader->CancelNewGame();  // hides the other question only: the menu stays held back
    EXPECT_FALSE(continueButton->IsInteractable());
}

TEST_F(MainMenuTest, TheMenuButtonsWorkAgainOnceTheQuestionIsAnswered)
{
    saveExists = true;
    BuildMenu();
    // With a save present New game only opens its question, and while that is open the menu's
    // buttons are held back just as they are for the resume question.
    loader->NewGame();
    EXPECT_FALSE(continueButton->IsInteractable());
    loader->CancelNewGame();
    // The buttons come back in the same call that closes the question, without waiting for a
    // frame.
    EXPECT_TRUE(continueButton->IsInteractable());
}

TEST_F(MainMenuTest, TheAnswersToTheResumeQuestion)
{
    // One answer to the question: the method called, the scene saved with the run, the scene
    // reached, and whether the run is still marked as interrupted afterwards.
    struct Case {
        const char* answer;
        ScenesIndex saved;
        const char* lands;
        bool markAfter;
    };
    for (const Case& c : {Case{"LoadSesion", ScenesIndex::Biome_1, "SceneBiome", true},
                          Case{"IgnoreSesion", ScenesIndex::Biome_1, "SceneBase", false},
                          // A snapshot naming the menu is damaged: the run cannot resume there.
                          Case{"LoadSesion", ScenesIndex::MainMenu, "SceneBase", false}}) {
        SCOPED_TRACE(std::string(c.answer) + " to " + c.lands);
        // A case ends in the scene it landed in, so the next one first goes back to the start
        // scene, index 0. Without this a case could pass by already standing in its target.
        if (ActiveName() != "SceneA") {
            controller->GoToScene(0);
            RunChange();
        }
        // Set again for each case, because an answer that drops the run clears the mark and
        // Continue would then skip the question.
        mine->UseMineProgress = true;
        mine->BiomeScene = c.saved;
        BuildMenu();
        loader->LoadGame();
        ASSERT_TRUE(resume->ActiveSelf());
        if (std::string(c.answer) == "LoadSesion") loader->LoadSesion();
        else loader->IgnoreSesion();
        EXPECT_FALSE(resume->ActiveSelf());
        // Checked before the change runs: the mark is settled by the answer itself, not on
        // arrival. It survives only where the run really resumes; the damaged snapshot ends like
        // IgnoreSesion, at the base with the mark cleared.
        EXPECT_EQ(mine->UseMineProgress, c.markAfter);
        RunChange();
        EXPECT_EQ(ActiveName(), c.lands);
    }
}

TEST_F(MainMenuTest, ContinueWithoutAnInterruptedRunGoesToTheBase)
{
    // UseMineProgress is not set here, which is what makes Continue go straight on without asking.
    BuildMenu();
    loader->LoadGame();
    EXPECT_FALSE(resume->ActiveSelf());
    RunChange();
    EXPECT_EQ(ActiveName(), "SceneBase");
}

TEST_F(MainMenuTest, NewGameAsksBeforeOverwritingASave)
{
    BuildMenu();
    // Removes the load made when the menu was shown, so that an empty list means no new game was
    // begun.
    calls.clear();
    loader->NewGame();
    EXPECT_TRUE(newGame->ActiveSelf());
    EXPECT_TRUE(calls.empty()) << "nothing is overwritten before the answer";
    loader->CancelNewGame();
    EXPECT_FALSE(newGame->ActiveSelf());
    // Waits long enough to catch a change that Cancel might have started with a delay.
    Frames(30);
    EXPECT_FALSE(controller->Changing());

    // The question is asked a second time to show that cancelling leaves New game usable, and the
    // single entry below shows that the cancelled attempt did not count.
    loader->NewGame();
    loader->ConfirmNewGame();
    EXPECT_FALSE(newGame->ActiveSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"new game"}));
    RunChange();
    EXPECT_EQ(ActiveName(), "SceneBase");
}

TEST_F(MainMenuTest, NewGameWithoutASaveStartsAtOnce)
{
    saveExists = false;
    BuildMenu();
    calls.clear();
    loader->NewGame();
    EXPECT_FALSE(newGame->ActiveSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"new game"}));
    // With nothing to overwrite, the new game is made and the change begins within the one call.
    EXPECT_TRUE(controller->Changing());
}

TEST_F(MainMenuTest, SettingsShowTheSettingsScreenOverTheMenuUntilClosed)
{
    BuildMenu();
    manager->OpenSettings();
    ASSERT_TRUE(manager->SettingsOpen());
    uv::Object* overlay = ui->ActAditiveCanvas.Get();
    ASSERT_NE(overlay, nullptr);
    // The suffix marks the copy made from the canvas file, so the name also proves which canvas
    // was shown.
    EXPECT_EQ(overlay->Name(), "SettingsScreen(Clone)");
    // This is the request the pause menu's resume button raises; the main menu listens to it to
    // know that its overlay should go.
    PauseManager::UnPauseRequested().Invoke();
    EXPECT_FALSE(manager->SettingsOpen());
    EXPECT_FALSE(ui->ActAditiveCanvas) << "the overlay is closed";
    // The handle is empty at once, but the object itself is looked up only after a frame, when its
    // destruction is done.
    Frames(1);
    EXPECT_EQ(world->FindByName("SettingsScreen(Clone)"), nullptr);

    // Another overlay shown since is not the menu's to close.
    manager->OpenSettings();
    // The settings overlay is replaced, closed and followed by a different canvas, while the menu
    // still has its earlier opening to remember. The request must then close nothing, so the menu
    // has to compare the overlay in place with the one it opened.
    ui->LoadAditive("PauseMenu");
    ui->CloseAditive();
    ui->LoadAditive("PauseMenu");
    PauseManager::UnPauseRequested().Invoke();
    EXPECT_TRUE(ui->ActAditiveCanvas);
}

TEST_F(MainMenuTest, QuitEndsTheGameLoop)
{
    BuildMenu();
    EXPECT_FALSE(world->QuitRequested());
    manager->Quit();
    EXPECT_TRUE(world->QuitRequested());
}

}  // namespace
