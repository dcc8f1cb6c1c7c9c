// The computer's difficulty profile is a data asset: the shipped file is read and checked, a bad
// one is refused with a log line, and a match against the computer plays with the file's profile.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/core/Paths.h"
#include "src/computer/AIPlayerNew.h"
#include "src/computer/ComputerProfile.h"
#include "src/matchcontext/MatchContext.h"
#include "tests/support/ComputerMatch.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

// Built from the source folder given at compile time, so the test finds the asset whatever folder
// it's started from.
const std::string kShipped = std::string(KYX_SOURCE_DIR) + "/assets/data/computer_profile.json";

TEST(ComputerProfile, TheShippedProfileIsReadWithoutRefusal) {
    std::string text;
    ASSERT_TRUE(ReadFile(kShipped, text)) << kShipped;
    ComputerProfileRead read = ReadComputerProfile(text, kShipped);
    // The error text is the sign of success: it's empty just when the profile was taken. Checking
    // it first tells a refused file apart from one with other numbers.
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.profile.name, "standard");
    EXPECT_FLOAT_EQ(read.profile.securityFactor, 0.5f);
    EXPECT_FLOAT_EQ(read.profile.factionDrawFactor, 1.0f);
    EXPECT_FLOAT_EQ(read.profile.randomnessFactor, 0.0f);
}

TEST(ComputerProfile, ABadProfileIsRefusedWholeAndTheBuiltInOnePlays) {
    struct Case {
        const char* text;
        const char* why;
    };
    // The cases go from broken syntax over a wrong top-level type to single fields. Several carry
    // a readable 0.7, and the profile must still hold the built-in value, so nothing read before
    // the error is kept. 1e999 is valid as text but too large for a double.
    const Case cases[] = {
        {"{\"securityFactor\": 0.7, \"factionDrawFactor\": 1", "malformed"},
        {"[0.5, 1, 0]", "not an object"},
        {"{\"factionDrawFactor\": 1, \"randomnessFactor\": 0}", "missing \"securityFactor\""},
        {"{\"securityFactor\": \"high\", \"factionDrawFactor\": 1, \"randomnessFactor\": 0}",
         "\"securityFactor\" is not a finite number"},
        {"{\"securityFactor\": 0.7, \"factionDrawFactor\": 1e999, \"randomnessFactor\": 0}", ""},
        {"{\"name\": 3, \"securityFactor\": 0.7, \"factionDrawFactor\": 1, \"randomnessFactor\": 0}",
         "\"name\" is not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ComputerProfileRead read = ReadComputerProfile(c.text, "profile.json");
        EXPECT_NE(read.error, "");
        EXPECT_NE(read.error.find(c.why), std::string::npos) << read.error;
        EXPECT_FLOAT_EQ(read.profile.securityFactor, AIData{}.securityFactor) << "the built-in profile";
    }
    // The capture must be in place before the load, since the refusal is reported just in the log.
    // The caller gets a usable profile and no error of its own.
    LogCapture log;
    AIData missing = LoadComputerProfile("/nonexistent/computer_profile.json");
    EXPECT_FLOAT_EQ(missing.securityFactor, AIData{}.securityFactor);
    EXPECT_TRUE(log.Contains("The computer profile /nonexistent/computer_profile.json is refused"));
}

TEST(ComputerProfile, AMatchAgainstTheComputerPlaysWithTheFilesProfile) {
    const std::string file = ::testing::TempDir() + "computer_profile_test.json";
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the match opens the file.
    std::ofstream(file) << R"({"name": "careful", "securityFactor": 0.9, "factionDrawFactor": 0.25,
                               "randomnessFactor": 0.5, "comment": "tuned"})";
    LogCapture log;
    MatchConfig config = ComputerMatchConfig();
    config.computerProfileFile = file;
    ComputerMatch match(config);
    match.Start();
    // Taken from the client's own context after Start(), so the test sees the computer that this
    // match really plays with.
    AIPlayerNew* computer = match.client().context->computer;
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->aiData.name, "careful");
    // 1.8 is twice the file's 0.9, and 3.75 is fifteen times its 0.25. Checking the derived
    // modifiers shows that the factors reach the valuation and aren't just stored.
    EXPECT_FLOAT_EQ(computer->SecurityModifierAllies(), 1.8f);
    EXPECT_FLOAT_EQ(computer->FactionDrawModifier(), 3.75f);
    // An extra field is merely logged and the rest of the file still counts, unlike a missing or
    // mistyped field, which refuses the whole profile.
    EXPECT_TRUE(log.Contains("unknown field \"comment\" ignored"));
    std::remove(file.c_str());
}

}  // namespace
}  // namespace kyx::test
