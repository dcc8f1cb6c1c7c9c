#include "src/services/KyxAlertManager.h"

#include "engine/core/Engine.h"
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

void KyxAlert::Decline() {
    onConfirm = nullptr;
    GameObject::Destroy(&gameObject());
}

KyxAlert* KyxAlertManager::CreateAlert(std::string_view title, std::string_view description,
                                       KyxCallback callback) {
    return Make("Alert", title, description, std::move(callback));
}

KyxAlert* KyxAlertManager::CreateErrorAlert(std::string_view description) {
    Debug::Log(std::string("Error dialog: ") + std::string(description));
    return Make("AlertError", "ERROR", description, {});
}

KyxAlert* KyxAlertManager::CreateConfirmationAlert(std::string_view title, std::string_view description,
                                                   KyxCallback callback) {
    Debug::Log(std::string("Confirmation dialog: ") + std::string(title));
    KyxAlert* alert = Make("AlertConfirmation", title, description, std::move(callback));
    alert->declinable = true;
    return alert;
}

std::vector<KyxAlert*> KyxAlertManager::Shown() {
    std::vector<KyxAlert*> alerts;
    if (Engine* engine = Engine::Current())
        for (auto& root : engine->activeScene().roots())
            if (auto* alert = root->GetComponent<KyxAlert>(); alert && !root->destroyed())
                alerts.push_back(alert);
    return alerts;
}

}  // namespace kyx
