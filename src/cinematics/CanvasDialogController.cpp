/*
 * Plays the entries of ActDialogs, which the caller sets together with endCinematic before
 * StartDialog. Their text keys go to DialogTextLoc, the texts come back through AddDialog into
 * CharacterDialogs, and NextDialog shows the one at actText by starting a reveal routine.
 * SpeedDialog, the button's handler, either hurries that routine through actTextTime or calls
 * NextDialog. While running_ is false, button, skip and next do nothing.
 */
#include "cinematics/CanvasDialogController.h"

#include <utility>

#include "cinematics/CinematicController.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

UV_REGISTER_COMPONENT(CanvasDialogController);

void CanvasDialogController::operations(uv::Operations<CanvasDialogController>& ops)
{
    ops.Add("NextDialog", &CanvasDialogController::NextDialog);
    ops.Add("SpeedDialog", &CanvasDialogController::SpeedDialog);
    ops.Add("AddDialog", &CanvasDialogController::AddDialog);
    ops.Add("Skip", &CanvasDialogController::Skip);
}

void CanvasDialogController::init()
{
    // The copy of a canvas that is on its way out gives way to the new copy shown in its place.
    if (CanvasDialogController* old = current(); old != nullptr && old != this && old->GetObject().IsDestroying())
        ClearCurrent();
    SingletonManager<CanvasDialogController>::init();
}

void CanvasDialogController::StartDialog(const uv::AssetRef<CinematicObserver>& observer, std::function<void()> onEnd)
{
    StopRoutine(reveal_);
    CharacterDialogs.clear();
    received_ = 0;
    onEnd_ = std::move(onEnd);
    endtrigger = observer;
    if (Corvanel::Localization::LocalizationObject* loc = DialogTextLoc.Get()) {
        loc->keys.clear();
        for (const dialog& entry : ActDialogs) loc->keys.push_back(entry.textKey);
        loc->multipleStrings = true;
        // The texts have to arrive during this call: NextDialog below reads CharacterDialogs at
        // once, and an empty list ends the dialog there.
        loc->SetLocalizedObject();
    } else {
        uv::log::Warn("CanvasDialogController: no DialogTextLoc; the dialog has no lines");
    }
    if (uv::Object* panel = DialogPanel.Get()) panel->SetActive(true);
    actText = 0;
    actTextTime = DefaultTextTime;
    buttonBehaviour = DialogState::skip;
    running_ = true;
    NextDialog();
}

void CanvasDialogController::AddDialog(const std::string& text)
{
    if (ActDialogs.empty()) return;
    // The count wraps at the number of entries. With three entries, texts 0 to 2 are appended, and
    // the fourth (3 % 3 = 0) replaces the first.
    const size_t slot = received_ % ActDialogs.size();
    ++received_;
    if (slot < CharacterDialogs.size()) {
        CharacterDialogs[slot] = text;
    } else {
        CharacterDialogs.push_back(text);
    }
}

void CanvasDialogController::NextDialog()
{
    if (!running_) return;
    StopRoutine(reveal_);
    // actText is already one past the shown line, so this holds on the call after the last line,
    // after Skip, or at once when there are no lines.
    if (actText >= static_cast<int>(CharacterDialogs.size())) {
        uv::log::Info("endtrigger");
        EndDialog();
        return;
    }
    uv::log::Info("open dialog");
    const size_t at = static_cast<size_t>(actText);
    const dialog* entry = at < ActDialogs.size() ? &ActDialogs[at] : nullptr;
    if (entry != nullptr) {
        if (uv::Animator* portrait = SpriteChar.Get(); portrait != nullptr && entry->animation)
            portrait->SetAnimationSet(entry->animation);
        if (Corvanel::Localization::LocalizationObject* speaker = NameText.Get()) {
            speaker->key = entry->nameKey;
            speaker->SetLocalizedObject();
        }
    }
    reveal_ = StartRoutine(ShowText(CharacterDialogs[at]));
    actText += 1;
}

uv::Routine CanvasDialogController::ShowText(std::string line)
{
    uv::Label* label = DialogText.Get();
    if (label == nullptr) co_return;
    label->SetText(line);
    const int length = label->CharacterCount();
    // Counts from 0 to length inclusive, so a line of 4 characters takes five steps, from hidden
    // to full. actTextTime is read again at each wait, which lets SpeedDialog hurry a reveal that
    // is already under way.
    for (int i = 0; i <= length; ++i) {
        if (uv::Label* l = DialogText.Get()) l->maxVisibleCharacters = i;
        co_await uv::WaitForSeconds{actTextTime};
    }
    buttonBehaviour = DialogState::next;
    co_await uv::NextFrame{};
}

void CanvasDialogController::SpeedDialog()
{
    if (!running_) return;
    switch (buttonBehaviour) {
        case DialogState::skip:
            actTextTime = 0;
            buttonBehaviour = DialogState::next;
            return;
        case DialogState::next:
            // The normal pace is restored before NextDialog starts the reveal that reads it.
            actTextTime = DefaultTextTime;
            NextDialog();
            buttonBehaviour = DialogState::skip;
            return;
    }
    uv::log::Error("CanvasDialogController: the dialog button has no behaviour " +
                   std::to_string(static_cast<int>(buttonBehaviour)));
}

void CanvasDialogController::Skip()
{
    if (!running_) return;
    if (CinematicController* cinematic = CinematicController::Running()) {
        cinematic->Skip();
        return;
    }
    // An index past the last line sends NextDialog into its ending branch, so a skipped
    // conversation ends the same way as a finished one.
    actText = static_cast<int>(CharacterDialogs.size());
    NextDialog();
}

void CanvasDialogController::StopDialog()
{
    StopRoutine(reveal_);
    running_ = false;
    onEnd_ = nullptr;
}

void CanvasDialogController::EndDialog()
{
    running_ = false;
    if (uv::Object* panel = DialogPanel.Get()) panel->SetActive(false);
    // The callback leaves the member before anything is fired, so a handler that starts another
    // dialog can store its own onEnd_ without this call clearing or running it.
    std::function<void()> onEnd = std::exchange(onEnd_, nullptr);
    if (endCinematic) {
        if (endtrigger) endtrigger->TriggerFinish();
    } else {
        OnEndCinematic.Invoke();
        if (onEnd) onEnd();
    }
}
