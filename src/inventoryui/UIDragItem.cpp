/*
 * The image's enabled flag is the only record of whether the icon is shown: Show sets it, Hide
 * clears it, and LateUpdate moves the icon only while it is set.
 */
#include "inventoryui/UIDragItem.h"

#include "platform/content/registry.h"
#include "platform/core/object.h"

UV_REGISTER_COMPONENT(UIDragItem);

void UIDragItem::Awake()
{
    if (!icon) icon = GetObject().GetComponent<uv::Image>();
    Hide();
}

void UIDragItem::Show(const uv::Sprite& sprite, uv::Vec2 screen)
{
    // Stored as well as applied, because LateUpdate would otherwise put the icon back at the
    // previous position.
    pointerPosition = screen;
    if (uv::Image* image = icon.Get()) {
        image->sprite = sprite;
        image->SetEnabled(true);
        if (uv::RectTransform* rect = image->Rect()) rect->SetScreenPosition(screen);
    }
}

void UIDragItem::Hide()
{
    if (uv::Image* image = icon.Get()) image->SetEnabled(false);
}

bool UIDragItem::Shown() const
{
    const uv::Image* image = icon.Get();
    return image != nullptr && image->Enabled();
}

void UIDragItem::LateUpdate()
{
    uv::Image* image = icon.Get();
    if (image == nullptr || !image->Enabled()) return;
    if (uv::RectTransform* rect = image->Rect()) rect->SetScreenPosition(pointerPosition);
}
