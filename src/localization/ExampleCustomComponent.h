#pragma once
// A sample receiver of LocalizationObject::ForCustomComponent: it collects the texts it is handed
// (the operation AddStringToList) and forgets them when its object is deactivated. It shows how a
// component of its own gets localized texts; the game's screens do not use it.
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/component.h"

namespace Corvanel::Localization {

class ExampleCustomComponent : public uv::Component {
public:
    std::vector<std::string> ExampleStringList;

    template <class V>
    void fields(V& v)
    {
        v("ExampleStringList", ExampleStringList);
    }
    static void operations(uv::Operations<ExampleCustomComponent>& ops);

    void AddStringToList(const std::string& text);

protected:
    void OnDisable() override;
};

}  // namespace Corvanel::Localization
