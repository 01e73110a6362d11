#include "progress/GameSaving.h"

#include <utility>

#include "platform/log.h"

namespace {
std::function<void()>& Saver()
{
    static std::function<void()> saver;
    return saver;
}
}  // namespace

void GameSaving::SetSaver(std::function<void()> saver)
{
    Saver() = std::move(saver);
}

void GameSaving::SaveGame()
{
    if (!Saver()) {
        uv::log::Info("Save game data: no save manager present, nothing saved");
        return;
    }
    Saver()();
}
