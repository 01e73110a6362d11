#pragma once
// One line of a dialog as content writes it: the localization keys of the speaker's name and of the
// line, and the animation set of the speaker's portrait.
#include <string>

#include "platform/animation/animation.h"
#include "platform/content/resources.h"

struct dialog {
    std::string nameKey;
    std::string textKey;
    uv::AssetRef<uv::AnimationSet> animation;

    template <class V>
    void fields(V& v)
    {
        v("nameKey", nameKey);
        v("textKey", textKey);
        v("animation", animation);
    }
};
