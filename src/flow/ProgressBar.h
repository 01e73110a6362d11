#pragma once
// The bar of the loading screen: fills its image by where I_Current lies between I_Min and I_Max.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class ProgressBar : public uv::Component {
public:
    int I_Min = 0;
    int I_Max = 100;
    int I_Current = 0;
    uv::Ref<uv::Image> Barr;

    template <class V>
    void fields(V& v)
    {
        v("I_Min", I_Min);
        v("I_Max", I_Max);
        v("I_Current", I_Current);
        v("Barr", Barr);
    }

    /// The fill amount the bar shows now (0 when the range is empty).
    float Fill() const;

protected:
    void Update() override;
};
