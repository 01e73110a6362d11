/*
 * Reads the game manager's template from the source tree and returns the languages of the first
 * LocalizationManager found among its children's components, in the template's order.
 */
#pragma once
// The language list of the game manager's template, as the shipped content gives it.
#include <fstream>
#include <string>
#include <vector>

#include "localization/LanguageFile.h"
#include "platform/content/fields.h"

inline std::vector<Corvanel::Localization::LanguageFile> ShippedLanguageList()
{
    std::ifstream in(UV_SOURCE_DIR "/content/templates/flow/GameManager.json");
    const uv::Json root = uv::Json::parse(in);
    for (const uv::Json& child : root.at("children")) {
        for (const uv::Json& component : child.at("components")) {
            // Components of the root object itself are not searched.
            if (component.at("type") != "LocalizationManager") continue;
            std::vector<Corvanel::Localization::LanguageFile> list;
            for (const uv::Json& l : component.at("fields").at("currentsLanguages"))
                list.push_back({l.at("S_Name").get<std::string>(), l.at("S_FileName").get<std::string>()});
            return list;
        }
    }
    // No such component gives an empty list, which callers must expect.
    return {};
}
