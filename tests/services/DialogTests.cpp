// The dialogs: each one leaves a log line with its title and text, whoever opens it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

// An error alert is given only a text and takes the localized general error title. The desync
// alert has a fixed title and is logged as an AlertError too, so the log tells it from other
// errors by its title alone.
TEST(Dialogs, EveryKindLogsItsTitleAndText) {
    Engine engine;
    test::LogCapture log;
    KyxAlertManager::CreateAlert("loc_tit_rules", "loc_txt_rules");
    KyxAlertManager::CreateErrorAlert("Server said no");
    KyxAlertManager::CreateConfirmationAlert("Leave?", "loc_txt_leave", [] {});
    KyxAlertManager::CreateTimerDesyncErrorAlert("6 Failed Attempts", {});
    EXPECT_TRUE(log.Contains("Dialog Alert: \"loc_tit_rules\": loc_txt_rules"));
    EXPECT_TRUE(log.Contains("Dialog AlertError: \"" + Localized("loc_tlt_generalerror_discord") +
                             "\": Server said no"));
    EXPECT_TRUE(log.Contains("Dialog AlertConfirmation: \"Leave?\": loc_txt_leave"));
    EXPECT_TRUE(log.Contains("Dialog AlertError: \"DESYNC\": 6 Failed Attempts"));
    // Opening a dialog does not close the earlier ones: all four stay in the list, in the order
    // they were opened, with the newest at the back.
    ASSERT_EQ(KyxAlertManager::Shown().size(), 4u);
    EXPECT_EQ(KyxAlertManager::Shown().back()->TitleShown(), "DESYNC");
}

}  // namespace
}  // namespace kyx::test
