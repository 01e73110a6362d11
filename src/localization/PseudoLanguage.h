#pragma once
// The test language: every text of the first language made longer and accented, so that a screen
// shows at a glance which texts are not localized (they stay plain) and which labels are too small
// for a longer language. "Continue" becomes "[Çôñţîñûé~~~]": letters accented, a tilde for every
// 2.5 characters (40 % more), in brackets that show where a text is cut. Placeholders ("{0}") and
// line breaks are kept as they are. The same text always gives the same result.
//
// It is offered in the language lists of debug builds only (not when NDEBUG is defined).
#include <string>
#include <string_view>

namespace Corvanel::Localization {

#ifdef NDEBUG
inline constexpr bool kPseudoLanguageListed = false;
#else
inline constexpr bool kPseudoLanguageListed = true;
#endif

/// The name the test language has in the lists.
inline constexpr std::string_view kPseudoLanguageName = "[Ƥšéûðô]";

/// The test language's form of one text.
std::string Pseudolocalize(std::string_view text);

}  // namespace Corvanel::Localization
