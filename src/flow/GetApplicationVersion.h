#pragma once
// The build's version on a label: the main menu and the pause menu. With a `key` the label shows
// that text with the version in its "{0}" ("Version {0}" becomes "Version 0.1.0-243-g1234abc"),
// in the player's language, again whenever the language changes; without one the version follows
// the text the label already has, once, when the label is made.
#include <string>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class GetApplicationVersion : public uv::Component {
public:
    std::string key;

    template <class V>
    void fields(V& v)
    {
        v("key", key);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    uv::ListenerId languageListener_;
};
