#pragma once
// The dialog panel of the canvas "CineamaticDialogCanvas": one line at a time with the speaker's
// name and animated portrait, the line revealed a character at a time. The dialog button first
// hurries the reveal (the rest comes a character per frame), then moves to the next line; after the
// last line the panel hides and the dialog's observer is fired (ending the cinematic or the
// conversation), or, for a dialog that does not end its cinematic, OnEndCinematic is raised.
// Holding the button, or Cancel, skips: a running cinematic is skipped as a whole, a conversation
// ends at once.
//
// The lines' texts come through DialogTextLoc, a LocalizationObject with several keys whose
// ForCustomComponent hook calls AddDialog: each text it hands over fills the next entry's place, so
// every entry has exactly one line (two equal lines both stay), and a language change or a second
// localization of the same keys fills the same places again instead of adding lines.
//
// It lives in the dialog canvas and is the current one while its canvas is shown; it goes with it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cinematics/CinematicObserver.h"
#include "cinematics/Dialog.h"
#include "flow/SingletonManager.h"
#include "localization/LocalizationObject.h"
#include "platform/animation/animation.h"
#include "platform/content/enum_names.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/ui/ui.h"

class CanvasDialogController : public SingletonManager<CanvasDialogController> {
public:
    /// What the dialog button does next: hurry the reveal, or go on to the next line.
    enum class DialogState : int32_t { skip = 0, next = 1 };

    uv::ObjectRef DialogPanel;
    uv::Ref<Corvanel::Localization::LocalizationObject> NameText;
    uv::Ref<Corvanel::Localization::LocalizationObject> DialogTextLoc;
    uv::Ref<uv::Animator> SpriteChar;
    uv::Ref<uv::Label> DialogText;
    /// Seconds per revealed character.
    float DefaultTextTime = 0.03f;
    /// Raised at the end of a dialog that does not fire its observer.
    uv::EventHook OnEndCinematic;

    /// Index of the next line.
    int actText = 0;
    /// Seconds per character now (0 once hurried).
    float actTextTime = 0;
    /// The localized lines, one per entry of ActDialogs.
    std::vector<std::string> CharacterDialogs;
    /// The entries of the dialog being shown.
    std::vector<dialog> ActDialogs;
    DialogState buttonBehaviour = DialogState::skip;
    /// The observer fired at the end.
    uv::AssetRef<CinematicObserver> endtrigger;
    /// At the end fire endtrigger (true) or raise OnEndCinematic (false).
    bool endCinematic = true;

    template <class V>
    void fields(V& v)
    {
        v("DialogPanel", DialogPanel);
        v("NameText", NameText);
        v("DialogTextLoc", DialogTextLoc);
        v("SpriteChar", SpriteChar);
        v("DialogText", DialogText);
        v("DefaultTextTime", DefaultTextTime);
        v("OnEndCinematic", OnEndCinematic);
    }
    static void operations(uv::Operations<CanvasDialogController>& ops);

    /// Starts the dialog of ActDialogs from its first line, to end on `observer` (see endCinematic);
    /// `onEnd` is called too at the end of a dialog that does not fire its observer. What an earlier
    /// dialog on this canvas left (its lines and keys) is cleared first.
    void StartDialog(const uv::AssetRef<CinematicObserver>& observer, std::function<void()> onEnd = {});
    /// Shows the next line, or ends the dialog after the last.
    void NextDialog();
    /// The dialog button.
    void SpeedDialog();
    /// Takes the next line's text (the hook of DialogTextLoc).
    void AddDialog(const std::string& text);
    /// The player's skip (held button, Cancel): skips the running cinematic, or ends a conversation.
    void Skip();
    /// The cinematic finished: the reveal stops and the dialog is over without an end of its own.
    void StopDialog();

    /// True from StartDialog to the end of the last line.
    bool DialogRunning() const { return running_; }
    /// The line being shown (0-based), -1 before the first.
    int ShownLine() const { return actText - 1; }

    void init() override;

protected:
    void Awake() override { init(); }

private:
    /// Reveals `line` a character at a time.
    uv::Routine ShowText(std::string line);
    void EndDialog();

    bool running_ = false;
    size_t received_ = 0;
    std::function<void()> onEnd_;
    uv::RoutineHandle reveal_;
};

namespace uv {
template <>
struct EnumNames<CanvasDialogController::DialogState> {
    static constexpr EnumName<CanvasDialogController::DialogState> kNames[] = {
        {"skip", CanvasDialogController::DialogState::skip}, {"next", CanvasDialogController::DialogState::next}};
};
}  // namespace uv
