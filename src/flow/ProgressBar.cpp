/*
 * Recomputes the image's fill every frame, so changing I_Current is enough to move the bar.
 */
#include "flow/ProgressBar.h"

UV_REGISTER_COMPONENT(ProgressBar);

float ProgressBar::Fill() const
{
    if (I_Max == I_Min) return 0;
    // Not clamped: 150 in a range of 0 to 100 gives 1.5.
    return static_cast<float>(I_Current - I_Min) / static_cast<float>(I_Max - I_Min);
}

void ProgressBar::Update()
{
    if (uv::Image* image = Barr.Get()) image->fillAmount = Fill();
}
