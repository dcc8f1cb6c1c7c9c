/*
 * Lets the player report another player: the dialog is made from a template, its fields are
 * gathered into a form, and a sequence posts the form and closes the dialog. Open must find the
 * template's component before a name can be set, and SendReport starts the post at most once for
 * each dialog.
 */
#include "src/menus/AlertReport.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

const char* const AlertReport::kReasonKeys[4] = {"loc_txt_report_name", "loc_txt_report_chat",
                                                 "loc_txt_report_cheating", "loc_txt_report_unsporting"};

AlertReport* AlertReport::Open(const std::string& playerName) {
    GameObject* root = DialogTemplates::Instantiate("AlertReport");
    // A root without the component is destroyed again, so a failed opening leaves no dead dialog
    // on screen; the caller gets null.
    auto* report = root ? root->GetComponent<AlertReport>() : nullptr;
    if (!report) {
        Debug::LogError("The report dialog has no template");
        if (root) GameObject::Destroy(root);
        return nullptr;
    }
    report->SetReportName(playerName);
    return report;
}

void AlertReport::SendReport() {
    // The flag is not reset after the post, since the dialog closes then. A second press while
    // waiting sends nothing.
    if (sending_) return;
    ReportForm form;
    form.username = PlayerData::instance ? PlayerData::instance->localPlayer.playerName : std::string();
    form.Reported_user = playerToReport;
    // The text of the chosen option is sent, not its key. With no dropdown or a value outside the
    // options the reason stays empty and the report still goes out.
    if (reason && reason->value() >= 0 && static_cast<size_t>(reason->value()) < reason->options.size())
        form.reason = reason->options[static_cast<size_t>(reason->value())].text;
    // The comment may be empty; the field bounds its length.
    form.commentary = commentary ? commentary->text().substr(0, kMaxCommentary) : std::string();
    Debug::Log("Report reason: " + form.reason);
    sending_ = true;
    StartSequence(Send(std::move(form)));
}

// The form is taken by value because the sequence is suspended during the post and outlives the
// caller's local copy.
Sequence AlertReport::Send(ReportForm form) {
    GameObject* loading = KyxAlertManager::CreateDisplayAlert("", Localized("loc_txt_loading"));
    auto post =
        WebRequest::PostForm(BackendRequests::Url("reportuser"), {{"username", form.username},
                                                                  {"reported_user", form.Reported_user},
                                                                  {"reason", form.reason},
                                                                  {"commentary", form.commentary}});
    Debug::Log("Report to " + BackendRequests::Url("reportuser"));
    co_await post->Send();
    if (!BackendRequests::Failed(*post, "Report")) Debug::Log("Report sent");
    if (loading) GameObject::Destroy(loading);
    // Must stay the last step, as it destroys the object this sequence belongs to.
    Close();
}

void AlertReport::Close() {
    GameObject::Destroy(&gameObject());
}

}  // namespace kyx
