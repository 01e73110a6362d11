/*
 * Hands TargetFps on to the application each time Lock runs.
 */
#include "flow/LockFPS.h"

#include "platform/core/app.h"

UV_REGISTER_COMPONENT(LockFPS);

void LockFPS::operations(uv::Operations<LockFPS>& ops) { ops.Add("Lock", &LockFPS::Lock); }

void LockFPS::Lock() { uv::app::SetTargetFrameRate(TargetFps); }
