#include "src/services/KyxAlertManager.h"

#include "engine/core/Log.h"

namespace kyx {

namespace {
KyxAlert* Make(const char* templateName, std::string_view title, std::string_view description,
               KyxCallback callback) {
    GameObject* object = GameObject::Create(templateName);
    auto* alert = object->AddComponent<KyxAlert>();
    alert->title = std::string(title);
    alert->description = std::string(description);
    alert->onConfirm = std::move(callback);
    return alert;
}
}  // namespace

void KyxAlert::Confirm() {
    auto callback = std::move(onConfirm);
    onConfirm = nullptr;
    GameObject::Destroy(&gameObject());
    if (callback) callback();
}

KyxAlert* KyxAlertManager::CreateAlert(std::string_view title, std::string_view description,
                                       KyxCallback callback) {
    return Make("Alert", title, description, std::move(callback));
}

KyxAlert* KyxAlertManager::CreateErrorAlert(std::string_view description) {
    Debug::Log(std::string("Error dialog: ") + std::string(description));
    return Make("AlertError", "ERROR", description, {});
}

}  // namespace kyx
