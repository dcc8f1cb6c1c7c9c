#pragma once
// The menus' own dialog templates, drawn over the dialog service's plain ones.
namespace kyx {
// Registers the dialog templates the menus draw (the guest registration, the card lists' card
// names) over the dialog service's plain ones, and tells the service whether the account is a guest's.
void RegisterMenuDialogTemplates();
}  // namespace kyx
