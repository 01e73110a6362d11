#pragma once
// A trigger area of the test room: plays its feedback effect whenever something tagged `tag`
// walks in, and counts the visits.
#include <string>

#include "platform/core/component.h"

class DemoZone : public uv::Component {
public:
    std::string tag = "Player";
    int Visits = 0;

    template <class V>
    void fields(V& v)
    {
        v("tag", tag);
    }

    void OnTriggerEnter(uv::Collider& other) override;
};
