// The cinematics as shipped: every dialog line, speaker and caption of the dialog canvas fits its
// label in English, Spanish, German and the test language, every key they name is in every
// language, the first visit at the base plays once per saved game, and the walk and the list of
// behaviours read from content the way their authors expect.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "cinematics/CanvasDialogController.h"
#include "cinematics/CinematicActor.h"
#include "cinematics/CinematicTestSupport.h"
#include "cinematics/MovePlayer.h"
#include "localization/LanguageParsers.h"
#include "localization/PseudoLanguage.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "support/label_fit.h"
#include "support/shipped_languages.h"

namespace {

using namespace Corvanel::Localization;
namespace fs = std::filesystem;

// UV_SOURCE_DIR has to expand to a string literal, since it is joined to "/content" at compile
// time. The content is read from the source tree.
const fs::path kContent = UV_SOURCE_DIR "/content";

using shipped_languages::Language;
using shipped_languages::Languages;
using shipped_languages::ReadFile;

/// The keys of one field ("nameKey", "textKey") in the shipped scenes and the cinematics' templates.
std::set<std::string> ShippedKeys(const std::string& field)
{
    std::set<std::string> keys;
    // The field name goes into the pattern unescaped, so it must hold no regex characters. Group 1
    // is the key. An empty value does not match, and neither does a space before the colon.
    const std::regex pattern("\"" + field + "\": *\"([^\"]+)\"");
    for (const fs::path& folder : {kContent / "scenes", kContent / "templates" / "cinematics"}) {
        // Not recursive: a scene or template in a subfolder would not be searched.
        for (const auto& entry : fs::directory_iterator(folder)) {
            // The text needs a name of its own, because the regex iterators point into it for the
            // whole loop.
            const std::string text = ReadFile(entry.path());
            // The set keeps a key used in several scenes once, so it is measured once per
            // language.
            for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) keys.insert((*it)[1]);
        }
    }
    return keys;
}

using ShippedCinematics = CinematicTest;

TEST_F(ShippedCinematics, EveryLineSpeakerAndCaptionFitsTheDialogCanvasInEveryLanguage)
{
    const std::set<std::string> lines = ShippedKeys("textKey");
    const std::set<std::string> speakers = ShippedKeys("nameKey");
    // Lower bounds, so that a search that finds too few keys fails here instead of passing with
    // next to nothing measured.
    ASSERT_GE(lines.size(), 11u) << "the first visit, the foreman and the warden";
    ASSERT_GE(speakers.size(), 4u);
    Ui().Load(UIManager::DIALOG_PANEL);
    CanvasDialogController* c = CanvasDialogController::current();
    ASSERT_NE(c, nullptr);
    c->DialogPanel->SetActive(true);
    Frames(1);
    uv::Object& canvas = *Ui().ActCanvas.Get();
    uv::Label& text = *c->DialogText.Get();
    uv::Label& name = *c->NameText->GetComponent<uv::Label>();
    uv::Label& caption = *canvas.Find("Panel/Next/Label")->GetComponent<uv::Label>();
    uv::Label& hint = *canvas.Find("Panel/Hint")->GetComponent<uv::Label>();
    // Each label is paired with the keys it may show. The two captions have fixed keys, as they
    // are not gathered from the content.
    const std::vector<std::pair<uv::Label*, std::set<std::string>>> fields = {
        {&text, lines}, {&name, speakers}, {&caption, {"dialog.button.next"}}, {&hint, {"dialog.button.hold_to_skip"}}};
    int measured = 0;
    for (const Language& language : Languages()) {
        for (const auto& [label, keys] : fields) {
            for (const std::string& key : keys) {
                const auto found = language.texts.find(key);
                if (found == language.texts.end()) {
                    ADD_FAILURE() << language.name << " has no text for " << key;
                    continue;
                }
                // The whole canvas is checked after each text, so all four labels are emptied
                // first. A long line left over from an earlier key would otherwise be reported
                // under this one.
                for (uv::Label* l : {&text, &name, &caption, &hint}) l->SetText("");
                label->SetText(found->second);
                ++measured;
                for (const LabelMisfit& m : LabelsThatDoNotFit(canvas))
                    ADD_FAILURE() << language.name << ", " << key << ": " << m.Describe();
            }
        }
    }
    // Four languages, each with every line, every speaker and the two captions: 11 lines and 4
    // speakers would give 4 * (11 + 4 + 2) = 68. A missing language or text leaves the count
    // short.
    EXPECT_EQ(measured, 4 * static_cast<int>(lines.size() + speakers.size() + 2));
}

TEST_F(ShippedCinematics, TheFirstVisitPlaysOncePerSavedGame)
{
    LoadScene("MainBase");
    Frames(3);
    auto controllers = world->FindAll<CinematicController>();
    ASSERT_EQ(controllers.size(), 1u);
    CinematicController* first = controllers.front();
    EXPECT_EQ(first->SeenKey, "MainBase.FirstVisit");
    // Nothing here triggers the cinematic by hand; the second gives its area time to notice the
    // player.
    Seconds(1);
    ASSERT_EQ(CinematicController::Running(), first) << "the player arrives inside its area";
    // Escape cuts the cinematic short, and the checks below expect a skipped visit to count as
    // seen too.
    PressKey(uv::input::Key::Escape);
    Frames(1);
    ASSERT_TRUE(first->Finished());
    EXPECT_TRUE(CinematicController::Seen("MainBase.FirstVisit"));
    // Comparing the whole list also catches a key recorded twice.
    EXPECT_EQ(SessionData::current()->SeenCinematics, std::vector<std::string>{"MainBase.FirstVisit"});
    EXPECT_FALSE(world->FindAll<CinematicActor>(true).front()->GetObject().ActiveSelf()) << "the shopkeeper goes back behind his counter";
    EXPECT_EQ(Ui().CanvasName, UIManager::ONLY_JOYSTICK);

    // The base again, with the session as it was saved: nothing plays.
    uv::Object* again = world->CreateObjectInactive("Again");
    auto* repeat = again->AddComponent<CinematicController>();
    repeat->SeenKey = "MainBase.FirstVisit";
    again->SetActive(true);
    repeat->TriggerCinematic();
    Frames(1);
    EXPECT_EQ(CinematicController::Running(), nullptr);
    EXPECT_FALSE(PlayerManager::current()->PC->Machine().Is(PlayerStateId::Cinematic));
}

TEST_F(ShippedCinematics, ASaveWithoutSeenCinematicsLoadsWithNoneSeen)
{
    SessionData* session = SessionData::current();
    // An older save's record: other fields, no list of seen cinematics.
    const uv::Json old = uv::Json::parse(R"({"BasePlayerHealth": 8, "GoldCoins": 40})");
    uv::ReadContext context{"old save", {}, {}};
    uv::ReadRecord(old, *session, context);
    // Shows that the record really was read; without it, the empty list below would prove little.
    EXPECT_EQ(session->GoldCoins, 40);
    EXPECT_TRUE(session->SeenCinematics.empty());
    session->SeenCinematics = {"MainBase.FirstVisit"};
    // Goes through text and back, so the comparison is with what a reader of the written record
    // would get.
    const uv::Json saved = uv::Json::parse(uv::WriteRecord(*session).dump());
    EXPECT_EQ(saved.at("SeenCinematics"), uv::Json::array({"MainBase.FirstVisit"}));
}

// One malformed list: a label for failure messages, the JSON to read, and a fragment the error
// must contain.
struct BadList {
    const char* what;
    const char* json;
    const char* says;
};

class BrokenBehaviours : public CinematicTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(BrokenBehaviours, AreContentErrorsNamingThePlace)
{
    const BadList b = GetParam();
    CinematicBehaviours list;
    uv::ReadContext context{"scenes/Test.json", {}, {}};
    const uv::Json empty = uv::Json::object();
    // The reader's own object stays empty; it supplies the path that the error's place is expected
    // to start with.
    uv::FieldReader reader(empty, "/Behaviours", context);
    try {
        // Must throw: the next line is reached only when the bad list was accepted.
        uv::FieldTraits<CinematicBehaviours>::Read(uv::Json::parse(b.json), list, reader);
        ADD_FAILURE() << b.what << ": read without an error";
    } catch (const uv::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << b.what << ": " << e.what();
        // Every list in the suite has a single element, so the faulty one is at index 0.
        EXPECT_NE(std::string(e.what()).find("/Behaviours/0"), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BrokenBehaviours,
    ::testing::Values(BadList{"no kind", R"([{"name": "x"}])", "behaviour"},
                      BadList{"an unknown kind", R"([{"behaviour": "Explode"}])", "unknown behaviour 'Explode'"},
                      BadList{"an unknown field", R"([{"behaviour": "MovePlayer", "speed": 2}])", "speed"},
                      BadList{"not an object", R"([3])", "a behaviour object"}));

TEST_F(ShippedCinematics, AWalkReachesEachWaypointInItsOwnTime)
{
    SpawnPlayer();
    // Right to the first point, 4 units up to the second, then 4 units right to the third.
    const std::vector<uv::Vec2> points = {{-38, -40}, {-38, -36}, {-34, -36}};
    std::vector<target> positions;
    for (size_t i = 0; i < points.size(); ++i) {
        uv::Object* o = world->CreateObject("Waypoint" + std::to_string(i));
        o->SetPosition(points[i]);
        // Seconds for each leg: 1, 0 and 2, so the whole walk takes 3 s.
        positions.push_back({o, i == 0 ? 1.0f : i == 1 ? 0.0f : 2.0f});
    }
    uv::Object* o = world->CreateObjectInactive("Walk");
    auto* c = o->AddComponent<CinematicController>();
    auto walk = std::make_unique<MovePlayer>();
    walk->positions = positions;
    // The controller takes ownership, so walk is null from here on.
    c->Behaviours.push_back(std::move(walk));
    o->SetActive(true);
    c->TriggerCinematic();
    Seconds(0.5f);
    EXPECT_NEAR(player->Position().x, -39, 0.1f) << "half way to the first";
    // Now 1.05 s in: 0.05 s into the last leg at 4 units in 2 s, so x should be about -37.9, still
    // left of -37.5.
    Seconds(0.55f);
    // The first reached after 1 s, the second (no time) at once, then on towards the third.
    EXPECT_NEAR(player->Position().y, -36, 0.05f);
    EXPECT_LT(player->Position().x, -37.5f);
    // 3.05 s in all, just past the walk's 3 s, so the player should stand on the last point.
    Seconds(2);
    EXPECT_NEAR(player->Position().x, -34, 0.01f);
    EXPECT_NEAR(player->Position().y, -36, 0.01f);
    EXPECT_GT(player->LocalScale().x, 0) << "facing the last waypoint, to the right";
}

}  // namespace
