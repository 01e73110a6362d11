#include "flow/GetApplicationVersion.h"

#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

UV_REGISTER_COMPONENT(GetApplicationVersion);

void GetApplicationVersion::Awake()
{
    if (auto* label = GetObject().GetComponent<uv::Label>()) {
        label->text += uv::app::Version();
    } else {
        uv::log::Warn("GetApplicationVersion: no label on " + GetObject().Name());
    }
}
