// The dialog canvas: one line per entry (equal lines too), a canvas used for a second dialog, the
// reveal and the dialog button, a dialog that ends its cinematic, holding the button to skip, and
// conversations at the base.
#include <memory>
#include <string>
#include <vector>

#include "cinematics/BaseDialogs.h"
#include "cinematics/CanvasDialogController.h"
#include "cinematics/CinematicTestSupport.h"
#include "cinematics/Dialogs.h"
#include "localization/Text.h"

namespace {

using Corvanel::Localization::Text;
using State = CanvasDialogController::DialogState;

// Only the speaker gets the name prefix; the text key is passed in full, so tests can take a line
// from another speaker's set.
dialog Line(const std::string& speaker, const std::string& key)
{
    dialog d;
    d.nameKey = "dialog.name." + speaker;
    d.textKey = key;
    return d;
}

class DialogTest : public CinematicTest {
protected:
    /// The dialog canvas as the main canvas, and its controller.
    CanvasDialogController& ShowCanvas()
    {
        // Loading the panel makes it the main canvas, which is what gives current() a controller
        // to return. The check below cannot be an ASSERT, because those return without a value and
        // do not compile in a function that returns one.
        Ui().Load(UIManager::DIALOG_PANEL);
        CanvasDialogController* c = CanvasDialogController::current();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // VisibleText is the part revealed so far, whereas the label's text already holds the whole
    // line.
    static std::string Shown(const CanvasDialogController& c) { return c.DialogText->VisibleText(); }
    static std::string Speaker(const CanvasDialogController& c) { return c.NameText->GetComponent<uv::Label>()->text; }
    /// The button until the line is complete, then once more.
    void Finish(CanvasDialogController& c)
    {
        // The first press drops the wait per character and the second moves on, or closes the
        // dialog on the last line. Half a second lets the hurried line run out in between. Call it
        // once per line, while that line is still being revealed.
        c.SpeedDialog();
        Seconds(0.5f);
        c.SpeedDialog();
        Frames(1);
    }
    // Shared with the canvas through StartDialog; tests hang their counters on its OnFinish to see
    // when the dialog ends.
    std::shared_ptr<CinematicObserver> observer = std::make_shared<CinematicObserver>();
};

TEST_F(DialogTest, EqualLinesAreAllShownEachWithItsOwnSpeaker)
{
    CanvasDialogController& c = ShowCanvas();
    // The first two entries share a text key but not a speaker. A canvas that looked lines up by
    // their text would merge them or show the wrong name.
    c.ActDialogs = {Line("shopkeeper", "dialog.miner.lift_question"), Line("foreman", "dialog.miner.lift_question"),
                    Line("miner", "dialog.warden.entrance_2")};
    int ends = 0;
    observer->OnFinish.Add([&ends] { ++ends; });
    c.StartDialog({observer});
    Frames(2);  // the canvas's localizers run for the first time: nothing is added twice
    ASSERT_EQ(c.CharacterDialogs.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"dialog.name.shopkeeper", "dialog.miner.lift_question"},
        {"dialog.name.foreman", "dialog.miner.lift_question"},
        {"dialog.name.miner", "dialog.warden.entrance_2"}};
    // Each round hurries its line, waits, checks speaker and text, and then moves on. The end is
    // still uncounted while the last line is showing; only the press that passes it raises the
    // finish.
    for (const auto& [speaker, line] : expected) {
        c.SpeedDialog();
        Seconds(1);
        EXPECT_EQ(Speaker(c), Text(speaker));
        EXPECT_EQ(Shown(c), Text(line));
        EXPECT_EQ(ends, 0);
        c.SpeedDialog();
        Frames(1);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(c.DialogPanel->ActiveSelf());
}

TEST_F(DialogTest, ASecondDialogOnTheSameCanvasHasOnlyItsOwnLines)
{
    CanvasDialogController& c = ShowCanvas();
    c.ActDialogs = {Line("foreman", "dialog.foreman.talk_1"), Line("foreman", "dialog.foreman.talk_2"),
                    Line("foreman", "dialog.foreman.talk_3")};
    c.StartDialog({observer});
    // One Finish per line: three calls pass the three lines and close the first dialog.
    for (int i = 0; i < 3; ++i) Finish(c);
    ASSERT_FALSE(c.DialogRunning());

    int ends = 0;
    // The counter is added after the first dialog has ended, so it counts the second one's end
    // alone even though both use the same observer.
    observer->OnFinish.Add([&ends] { ++ends; });
    c.ActDialogs = {Line("miner", "dialog.miner.lift_question"), Line("shopkeeper", "dialog.shopkeeper.welcome_4")};
    c.StartDialog({observer});
    Frames(2);
    // The whole list is compared, so lines left over from the first dialog would show up as extra
    // entries.
    EXPECT_EQ(c.CharacterDialogs, (std::vector<std::string>{Text("dialog.miner.lift_question"),
                                                             Text("dialog.shopkeeper.welcome_4")}));
    EXPECT_EQ(c.DialogTextLoc->keys.size(), 2u) << "the first dialog's keys were kept";
    Finish(c);
    EXPECT_EQ(Speaker(c), Text("dialog.name.shopkeeper"));
    Finish(c);
    EXPECT_EQ(ends, 1);
}

TEST_F(DialogTest, TheRevealTakesOneWaitPerCharacterAndTheButtonHurriesIt)
{
    CanvasDialogController& c = ShowCanvas();
    c.DefaultTextTime = 0.05f;
    c.ActDialogs = {Line("miner", "dialog.warden.entrance_2"), Line("miner", "dialog.miner.lift_question")};
    c.StartDialog({observer});
    const std::string line = Text("dialog.warden.entrance_2");
    // The count covers the whole line, hidden characters included, so the waits below fit whatever
    // text the language gives.
    const int n = c.DialogText->CharacterCount();
    // With 40 characters this waits 40 / 2 * 0.05 = 1 second and expects about 20 to show. The
    // tolerance of 2 absorbs the rounding of waits to frames.
    Seconds(0.05f * (n / 2.0f));
    EXPECT_NEAR(c.DialogText->VisibleCharacterCount(), n / 2, 2);
    EXPECT_EQ(c.buttonBehaviour, State::skip);
    // The second half gets two waits more than it needs, 1.1 seconds for 40 characters, so the
    // line is complete when it is compared.
    Seconds(0.05f * (n / 2.0f + 2));
    EXPECT_EQ(Shown(c), line);
    EXPECT_EQ(c.buttonBehaviour, State::next);

    // The next line, hurried: the rest comes a character per frame.
    c.SpeedDialog();
    Frames(1);
    ASSERT_EQ(c.ShownLine(), 1);
    c.SpeedDialog();
    EXPECT_EQ(c.actTextTime, 0);
    // Taken right after the press, this is the number of characters still hidden, and with 4
    // frames to spare it is the limit for the hurried reveal. The cap of 200 in the loop keeps a
    // stuck reveal from hanging the test.
    const int rest = c.DialogText->CharacterCount() - c.DialogText->VisibleCharacterCount();
    int frames = 0;
    while (c.buttonBehaviour == State::skip && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(c.buttonBehaviour, State::next);
    EXPECT_LE(frames, rest + 4) << "a character per frame, not one per 0.05 s";
}

TEST_F(DialogTest, NextPressedDuringTheRevealStopsTheOldReveal)
{
    CanvasDialogController& c = ShowCanvas();
    c.DefaultTextTime = 0.05f;
    c.ActDialogs = {Line("foreman", "dialog.foreman.talk_1"), Line("foreman", "dialog.foreman.talk_2")};
    c.StartDialog({observer});
    Frames(3);
    c.SpeedDialog();  // hurry the first line: a character per frame from here
    Frames(1);
    c.SpeedDialog();  // and on to the second while the first is still being revealed
    ASSERT_EQ(c.ShownLine(), 1);
    const std::string second = Text("dialog.foreman.talk_2");
    // The visible count may only grow from frame to frame. A reveal left over from the first line
    // would write its own count to the same label and make the number jump back.
    int last = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_EQ(c.DialogText->text, second);
        EXPECT_GE(c.DialogText->VisibleCharacterCount(), last) << "two reveals fight over the label";
        last = c.DialogText->VisibleCharacterCount();
        EXPECT_EQ(c.buttonBehaviour, State::skip) << "the first line's reveal ended the second's";
    }
    // Ten frames at 0.05 seconds a character leave less than half the line shown, so the checks in
    // the loop were made in mid-reveal, where a second routine could still interfere.
    EXPECT_LT(last, static_cast<int>(second.size()) / 2);
}

enum class Device { Pointer, Keyboard, Gamepad };

// The same test body runs once per device; Press hides how each one reaches the dialog button.
class DialogButtonDevices : public DialogTest, public ::testing::WithParamInterface<Device> {
protected:
    void Press(CanvasDialogController& c)
    {
        switch (GetParam()) {
            case Device::Pointer: {
                // The pointer is aimed at the button's own place on the screen, so the press goes
                // through the hit test of the interface and fails if something covers the button.
                auto* rect = c.GetObject().Find("Panel/Next")->GetComponent<uv::RectTransform>();
                const uv::Vec2 at = rect->ScreenPosition().value();
                uv::ui::PointerMove(*world, uv::kMousePointerId, at);
                uv::ui::PointerDown(*world, uv::kMousePointerId, at);
                // A frame runs between down and up for each device, because a press and release
                // within one frame might not be seen as two changes.
                Frames(1);
                uv::ui::PointerUp(*world, uv::kMousePointerId, at);
                Frames(1);
                return;
            }
            case Device::Keyboard:
                PressKey(uv::input::Key::Enter);
                return;
            case Device::Gamepad:
                // The 3 is the id of the pad added at the start of the test, and both must stay
                // the same.
                uv::input::InjectGamepadButton(*world, uv::input::GamepadButton::South, true, 3);
                Frames(1);
                uv::input::InjectGamepadButton(*world, uv::input::GamepadButton::South, false, 3);
                Frames(1);
                return;
        }
    }
};

TEST_P(DialogButtonDevices, APressHurriesTheLineAndTheNextMovesOn)
{
    uv::input::InjectGamepadAdded(*world, 3);
    SpawnPlayer(true);
    BaseDialogs* talk = world->CreateObject("Foreman")->AddComponent<BaseDialogs>();
    talk->NpcDialogs = {Line("foreman", "dialog.foreman.talk_1"), Line("foreman", "dialog.foreman.talk_2")};
    // The conversation is started through the talker and not through the canvas, so the player and
    // the overlay are set up as they are in the game.
    talk->StartDialog();
    Frames(2);
    CanvasDialogController& c = *CanvasDialogController::current();
    ASSERT_EQ(c.buttonBehaviour, State::skip);
    Press(c);
    // The press turns the button to next while the line number stays at 0, so the second press
    // moves on without waiting for the reveal to end.
    EXPECT_EQ(c.buttonBehaviour, State::next);
    EXPECT_EQ(c.actTextTime, 0);
    EXPECT_EQ(c.ShownLine(), 0);
    Press(c);
    EXPECT_EQ(c.ShownLine(), 1);
    EXPECT_EQ(c.DialogText->text, Text("dialog.foreman.talk_2"));
}

INSTANTIATE_TEST_SUITE_P(Devices, DialogButtonDevices,
                         ::testing::Values(Device::Pointer, Device::Keyboard, Device::Gamepad));

class CinematicDialogTest : public DialogTest {
protected:
    /// A cinematic at the base whose only behaviour is a dialog of two lines.
    CinematicController* DialogCinematic()
    {
        uv::Object* o = world->CreateObjectInactive("Talk");
        auto* cinematic = o->AddComponent<CinematicController>();
        auto talk = std::make_unique<Dialogs>();
        talk->CinematicDialogs = {Line("shopkeeper", "dialog.shopkeeper.welcome_1"),
                                  Line("miner", "dialog.miner.lift_question")};
        // The behaviour is added while the object is inactive, so the list is complete before the
        // controller wakes.
        cinematic->Behaviours.push_back(std::move(talk));
        o->SetActive(true);
        return cinematic;
    }
};

TEST_F(CinematicDialogTest, PassingTheLastLineEndsTheCinematic)
{
    SpawnPlayer(true);
    CinematicController* cinematic = DialogCinematic();
    cinematic->TriggerCinematic();
    Frames(1);
    ASSERT_EQ(Ui().CanvasName, UIManager::DIALOG_PANEL);
    // The controller can be fetched only now, because it is the cinematic's dialog that loads the
    // panel.
    CanvasDialogController& c = *CanvasDialogController::current();
    Finish(c);
    // Passing the first of two lines must not end anything; the cinematic is over only after the
    // second.
    EXPECT_FALSE(cinematic->Finished());
    Finish(c);
    EXPECT_TRUE(cinematic->Finished());
    EXPECT_TRUE(pc->Machine().Is(PlayerStateId::InBase));
    EXPECT_EQ(Ui().CanvasName, UIManager::ONLY_JOYSTICK);
}

TEST_F(CinematicDialogTest, HoldingTheDialogButtonSkipsTheCinematic)
{
    SpawnPlayer(true);
    CinematicController* cinematic = DialogCinematic();
    cinematic->TriggerCinematic();
    Frames(2);
    uv::input::InjectKey(*world, uv::input::Key::Enter, true);
    // At half a second the key counts as a press: it leaves the cinematic running and the dialog
    // on its first line. By 1.2 seconds in total the hold has skipped the whole cinematic, so the
    // limit lies between the two.
    Seconds(0.5f);
    EXPECT_FALSE(cinematic->Finished()) << "a press is not a hold";
    EXPECT_EQ(CanvasDialogController::current()->ShownLine(), 0);
    Seconds(0.7f);
    uv::input::InjectKey(*world, uv::input::Key::Enter, false);
    Frames(2);
    EXPECT_TRUE(cinematic->Finished());
    EXPECT_TRUE(pc->Machine().Is(PlayerStateId::InBase));
    EXPECT_TRUE(HudShown());
}

TEST_F(CinematicDialogTest, ADialogThatDoesNotEndItsCinematicRaisesItsHook)
{
    SpawnPlayer(true);
    CinematicController* cinematic = DialogCinematic();
    // The controller keeps its behaviours by their base type, so the cast is needed to reach the
    // dialog's own settings. They are changed before the trigger, while the dialog has not
    // started.
    auto* talk = dynamic_cast<Dialogs*>(cinematic->Behaviours.front().get());
    talk->endCinematic = false;
    int finished = 0;
    talk->OnFinishDialog.AddListener([&finished] { ++finished; });
    cinematic->TriggerCinematic();
    Frames(1);
    CanvasDialogController& c = *CanvasDialogController::current();
    Finish(c);
    Finish(c);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cinematic->Finished()) << "the cinematic goes on to its own end";
    // The dialog is over but the player is still held; only the observer's finish below gives the
    // state back.
    EXPECT_TRUE(InCinematic());
    cinematic->observer->TriggerFinish();
    EXPECT_TRUE(pc->Machine().Is(PlayerStateId::InBase));
}

class ConversationTest : public DialogTest {
protected:
    // One line is enough here, so a single Finish ends the conversation.
    BaseDialogs* Foreman()
    {
        uv::Object* o = world->CreateObjectInactive("Foreman");
        auto* talk = o->AddComponent<BaseDialogs>();
        talk->NpcDialogs = {Line("foreman", "dialog.foreman.talk_1")};
        o->SetActive(true);
        return talk;
    }
    // The canvas is looked up afresh after the start, since each conversation brings its overlay
    // and takes it away again. The frame at the end lets that removal happen before the caller
    // checks.
    void Talk(BaseDialogs& talk)
    {
        talk.StartDialog();
        Frames(1);
        Finish(*CanvasDialogController::current());
        Frames(1);
    }
};

TEST_F(ConversationTest, AConversationHoldsThePlayerAndLeavesNothingBehind)
{
    SpawnPlayer(true);
    BaseDialogs* talk = Foreman();
    talk->StartDialog();
    Frames(1);
    EXPECT_TRUE(InCinematic());
    EXPECT_EQ(Ui().CanvasName, UIManager::ONLY_JOYSTICK) << "the overlay leaves the main canvas";
    // The conversation's canvas is an additive one on top of the main canvas, and it must be gone
    // again once the talk is over.
    ASSERT_NE(Ui().ActAditiveCanvas.Get(), nullptr);
    Finish(*CanvasDialogController::current());
    Frames(1);
    EXPECT_TRUE(pc->Machine().Is(PlayerStateId::InBase));
    EXPECT_EQ(Ui().ActAditiveCanvas.Get(), nullptr);
    EXPECT_FALSE(talk->prevPlayerState.has_value());

    // Walking in the mine now: the next conversation gives back this state, not the base's.
    pc->ActState(pc->StateObject(PlayerStateId::Movement));
    // The same talker is used again on purpose: a state remembered from the first conversation
    // would put the player back at the base instead of walking.
    Talk(*talk);
    EXPECT_TRUE(pc->Machine().Is(PlayerStateId::Movement));
}

TEST_F(ConversationTest, EscapeEndsAConversation)
{
    SpawnPlayer(true);
    BaseDialogs* talk = Foreman();
    talk->StartDialog();
    Frames(2);
    PressKey(uv::input::Key::Escape);
    Frames(1);
    EXPECT_FALSE(talk->Talking());
    EXPECT_TRUE(pc->Machine().Is(PlayerStateId::InBase));
    // Escape is also the pause key, so the conversation has to use the press up or the game would
    // be left paused.
    EXPECT_FALSE(pm->isPause);
}

}  // namespace
