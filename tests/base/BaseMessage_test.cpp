// The base's short lines: given by key and shown in the player's language; the line the last run
// left for the base shown when the base loads; a key the language lacks shown as written.
#include <gtest/gtest.h>

#include "base/BaseMessage.h"
#include "base/MainBaseManager.h"
#include "flow/PendingNotice.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"
#include "support/world_fixture.h"

namespace {

// Builds a small notice by hand, a root holding a panel and a label, and checks the text the label
// ends up with. One test gives the message its keys directly. The other posts a key to
// PendingNotice first and lets MainBaseManager hand it to the same message as the base wakes. Both
// read the result from the shared label, so they check resolved text and not keys.
class BaseMessageTest : public WorldTest {
protected:
    BaseMessageTest()
    {
        // The root stays inactive until Message and Text are set, so the component already has its
        // panel and label when it is activated.
        uv::Object* root = world->CreateObjectInactive("Notice");
        uv::Object* panel = world->CreateObject("Message");
        panel->SetParent(root);
        uv::Object* text = world->CreateObject("Text");
        text->SetParent(panel);
        label = text->AddComponent<uv::Label>();
        message = root->AddComponent<BaseMessage>();
        message->Message = panel;
        message->Text = label;
        root->SetActive(true);
    }
    BaseMessage* message = nullptr;
    uv::Label* label = nullptr;
};

TEST_F(BaseMessageTest, ALineIsShownByItsKeyAndAnUnknownKeyAsWritten)
{
    const struct {
        const char* key;
        const char* argument;
        const char* shown;
    } cases[] = {
        {"base.boss_beaten", nullptr, "The Lode Warden is beaten. The lift now reaches the Crystal Depths."},
        {"lift.reach_floor_first", "5", "Reach floor 5 in the mine first"},
        {"no.such.key", nullptr, "no.such.key"},
    };
    for (const auto& c : cases) {
        if (c.argument != nullptr)
            message->ShowWith(c.key, c.argument);
        else
            message->Show(c.key);
        EXPECT_TRUE(message->IsShown()) << c.key;
        EXPECT_EQ(label->text, c.shown) << c.key;
    }
}

TEST_F(BaseMessageTest, TheBaseShowsTheLineTheLastRunLeftForIt)
{
    PendingNotice::Post("base.boss_beaten");
    // Created inactive so that Notice can be assigned before the manager wakes. The key is posted
    // earlier still, because the manager picks it up while loading.
    auto* base = world->CreateObjectInactive("Base")->AddComponent<MainBaseManager>();
    base->Notice = message;
    base->GetObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(message->IsShown());
    EXPECT_EQ(label->text, "The Lode Warden is beaten. The lift now reaches the Crystal Depths.");
    EXPECT_EQ(PendingNotice::Take(), "") << "shown once";
}

}  // namespace
