#pragma once
// Texts for code: what a message, a notice or a label filled in by code shows, by key, in the
// player's language.
//
//   notice->SetText(Corvanel::Localization::Text("hud.health_full"));
//   coins->SetText(Corvanel::Localization::Format(Text("store.price"), {std::to_string(price)}));
//
// With a LocalizationManager in the world the text comes from it. Without one (unit tests, tools,
// a scene opened without the services) it comes from the first shipped language,
// content/languages/English.json, read once from the packaged content and kept.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Corvanel::Localization {

/// The packaged language read when no manager is in the world: the first of the shipped list.
inline constexpr std::string_view kFallbackLanguageFile = "English.json";

/// The text of `key` in the current language, or "<String Not Found>".
std::string Text(std::string_view key);

/// The text of `key` in the current language, or none when the language lacks it.
std::optional<std::string> FindText(std::string_view key);

/// `text` with "{0}", "{1}", ... replaced by the arguments in order; a placeholder without an
/// argument stays as written.
std::string Format(std::string_view text, std::initializer_list<std::string_view> arguments);

}  // namespace Corvanel::Localization
