#pragma once
// The player-report dialog (template "AlertReport"): a reason from a fixed list and a comment,
// posted to "reportuser" for the named player. A failed post is only logged: the dialog closes
// either way once the answer is in.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kyx {

class Dropdown;
class InputField;

struct ReportForm {
    std::string username, Reported_user, reason, commentary;
};

class AlertReport : public Component {
  public:
    static constexpr size_t kMaxCommentary = 1000;
    // The reason keys of the dropdown, in order.
    static const char* const kReasonKeys[4];

    Dropdown* reason = nullptr;
    InputField* commentary = nullptr;
    std::string playerToReport;

    // Opens the dialog for that player; the dialog is the caller's to forget.
    static AlertReport* Open(const std::string& playerName);
    void SetReportName(const std::string& name) { playerToReport = name; }
    void SendReport();
    void Close();

  private:
    Sequence Send(ReportForm form);
    bool sending_ = false;
};

}  // namespace kyx
