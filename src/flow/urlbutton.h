#pragma once
// The community link (content names it "urlbutton"): OpenURL, a button's click, hands `url` to the
// system browser through the platform's address check, which refuses anything but a plain http or
// https address.
#include <string>

#include "platform/content/registry.h"
#include "platform/core/component.h"

class urlbutton : public uv::Component {
public:
    std::string url;

    template <class V>
    void fields(V& v)
    {
        v("url", url);
    }
    static void operations(uv::Operations<urlbutton>& ops);

    void OpenURL();
};
