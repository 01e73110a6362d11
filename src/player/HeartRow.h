#pragma once
// A row of hearts sized to a count: the HUD's and the bag's full, empty and trailing rows.
#include "platform/content/resources.h"
#include "platform/ui/ui.h"

/// Adds hearts from `heart` or destroys the last ones until the row holds `hearts`, counting only
/// children not on their way out (a destroyed heart stays a child until the end of the frame, and
/// counting it would leave the row short after a second change in the same frame); the row's width
/// becomes `hearts` x `heartWidth`. Without a template the row cannot grow, with a warning.
void FitHeartRow(uv::RectTransform* row, const uv::TemplateRef& heart, int hearts, float heartWidth);
