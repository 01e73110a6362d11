#include "flow/urlbutton.h"

#include "platform/core/app.h"
#include "platform/core/log.h"

UV_REGISTER_COMPONENT(urlbutton);

void urlbutton::operations(uv::Operations<urlbutton>& ops) { ops.Add("OpenURL", &urlbutton::OpenURL); }

void urlbutton::OpenURL()
{
    // A refused address has its log line from the check already.
    if (uv::app::OpenURL(url)) uv::log::Info("Community link opened: " + url);
}
