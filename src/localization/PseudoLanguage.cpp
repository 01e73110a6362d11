/*
 * Builds the test language's form of a text in one pass over its bytes: ASCII letters outside
 * braces become accented ones, other bytes are copied as they are.
 */
#include "localization/PseudoLanguage.h"

#include <array>

namespace Corvanel::Localization {

namespace {

/// The accented form of each ASCII letter (UTF-8), "A".."Z" then "a".."z".
constexpr std::array<std::string_view, 52> kAccented = {
    "Å", "Ɓ", "Ç", "Ð", "É", "Ƒ", "Ĝ", "Ĥ", "Î", "Ĵ", "Ķ", "Ļ", "Ṁ",
    "Ñ", "Ö", "Þ", "Ǫ", "Ŕ", "Š", "Ţ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž",
    "á", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "î", "ĵ", "ķ", "ļ", "ṁ",
    "ñ", "ô", "þ", "ǫ", "ŕ", "š", "ţ", "û", "ṽ", "ŵ", "ẋ", "ý", "ž",
};

// UTF-8 marks each byte after a character's first with the top bits 10, so skipping these counts
// characters, not bytes.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string Pseudolocalize(std::string_view text)
{
    std::string out = "[";
    int characters = 0;
    bool inPlaceholder = false;
    for (const char c : text) {
        // Letters inside placeholders count too. "Continue" counts 8, which gives (8 * 4 + 5) / 10
        // = 3 tildes.
        if (!IsContinuationByte(c) && c != '\n') ++characters;
        if (c == '{') inPlaceholder = true;
        if (!inPlaceholder && c >= 'A' && c <= 'Z')
            out += kAccented[static_cast<size_t>(c - 'A')];
        else if (!inPlaceholder && c >= 'a' && c <= 'z')
            out += kAccented[static_cast<size_t>(26 + c - 'a')];
        else
            out += c;
        // A brace that is not closed leaves the rest of the text unaccented.
        if (c == '}') inPlaceholder = false;
    }
    // 40 % more, rounded to the nearest character.
    out.append(static_cast<size_t>((characters * 4 + 5) / 10), '~');
    out += ']';
    return out;
}

}  // namespace Corvanel::Localization
