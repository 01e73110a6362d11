#pragma once
// Application facilities: quality level, version string, target frame rate, quit, opening a web
// address in the system browser, and the full collection that releases caches.
//
// Quality, frame rate and quit belong to the current world (a fresh world starts at the highest
// quality and an unlimited frame rate); the version and the collection hooks are process-wide.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"

namespace uv::app {

// ---- Quality ------------------------------------------------------------------------------

/// Names of the quality levels, lowest first ("Low", "Medium", "High"); the index is the level.
const std::vector<std::string>& QualityNames();
/// The current quality level of the current world; the highest at start.
int QualityLevel();
/// Sets the quality level, clamped to the list. `applyExpensiveChanges` is passed on to listeners
/// (a renderer may defer costly changes such as rebuilding textures when it is false).
void SetQualityLevel(int index, bool applyExpensiveChanges = true);
/// Raised with the new level and the expensive-changes flag when the level changes.
Event<int, bool>& QualityChanged();

// ---- Version ------------------------------------------------------------------------------

/// The game's version ("dev" until the executable sets the build's version at start-up).
const std::string& Version();
void SetVersion(std::string version);

// ---- Frame rate and quit ------------------------------------------------------------------

/// Frames per second the window loop aims for; -1 for as fast as vsync allows.
int TargetFrameRate();
/// Sets the target frame rate of the current world; 0 and negative values mean -1.
void SetTargetFrameRate(int framesPerSecond);
/// Asks the game loop to end after the current frame.
void Quit();

// ---- Web addresses ------------------------------------------------------------------------

/// True for an address this game may hand to the browser: "http://" or "https://" (any case), a
/// host, at most 2048 characters, and nothing a shell could read specially (spaces, control
/// characters, quotes, $ ` ; ( ) < > | \ { } ^ and stray %); those must be percent-encoded.
bool IsWebAddress(std::string_view url);
/// Opens a web address in the system browser (SDL_OpenURL). Anything that is not a web address is
/// refused with a log line and never handed on. False when refused or the browser cannot be started.
bool OpenURL(std::string_view url);
/// Replaces what opens accepted addresses (tests and headless runs record instead); returns the
/// previous opener. An empty function restores the system browser.
std::function<bool(const std::string&)> SetUrlOpener(std::function<bool(const std::string&)> opener);

// ---- Full collection ----------------------------------------------------------------------

/// Runs every collection hook: caches (sounds, textures...) drop what nothing uses any more.
/// Used between scenes while the loading screen covers the change.
void Collect();
/// Adds a collection hook; safe to call from static initialisers.
ListenerId AddCollectHook(std::function<void()> hook);
void RemoveCollectHook(ListenerId& id);

}  // namespace uv::app
