/*
 * Offers AddStringToList as a named operation and keeps texts in arrival order, repeats included.
 * Disabling also drops entries that were read through fields.
 */
#include "localization/ExampleCustomComponent.h"

namespace Corvanel::Localization {

UV_REGISTER_COMPONENT(ExampleCustomComponent);

void ExampleCustomComponent::operations(uv::Operations<ExampleCustomComponent>& ops)
{
    ops.Add("AddStringToList", &ExampleCustomComponent::AddStringToList);
}

void ExampleCustomComponent::AddStringToList(const std::string& text) { ExampleStringList.push_back(text); }

void ExampleCustomComponent::OnDisable() { ExampleStringList.clear(); }

}  // namespace Corvanel::Localization
