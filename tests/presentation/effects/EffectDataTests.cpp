// The particle designs' data: what the reader refuses (a file whole, an entry alone) and that the
// shipped file gives every template of the board its design.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "src/presentation/effects/EffectData.h"
#include "src/presentation/effects/ParticleManager.h"
#include "tests/support/LogCapture.h"

using namespace kyx;

namespace {

// One malformed entry: a label that also names the test, the JSON text put into the list as it
// stands, and a part of the message the reader must give.
struct BadEntry {
    const char* what;
    const char* entry;
    const char* reason;
};

// Lets each bad entry run as a test of its own, so one failure does not hide the others.
class EffectDataRefuses : public ::testing::TestWithParam<BadEntry> {};

// The bad entry sits at index 0 with a good one after it. One error must name the file, the index
// and the reason, and the good design must be the only one loaded, so nothing of the bad entry is
// kept in part.
TEST_P(EffectDataRefuses, TheBadEntryAloneAndSaysWhy) {
    // The entry is inserted without quotes, which is what allows a value such as [1] to stand
    // where an object belongs.
    const std::string text = std::string(R"({"effects": [)") + GetParam().entry + R"(, {"name": "Good"}]})";
    EffectDesignsRead read = ReadEffectDesigns(text, "effects.json");
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_NE(read.errors[0].find("effects.json: entry 0"), std::string::npos) << read.errors[0];
    EXPECT_NE(read.errors[0].find(GetParam().reason), std::string::npos) << read.errors[0];
    EXPECT_EQ(read.designs.count("Good"), 1u) << "the rest of the file loads";
    EXPECT_EQ(read.designs.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    BadEntries, EffectDataRefuses,
    ::testing::Values(BadEntry{"not an object", "[1]", "not an object"},
                      BadEntry{"no name", R"({"burst": 4})", "no \"name\""},
                      BadEntry{"negative count", R"({"name": "A", "burst": -1})", "\"burst\" is not a count"},
                      BadEntry{"text for a number", R"({"name": "A", "radius": "2"})",
                               "\"radius\" is not a finite"},
                      BadEntry{"short pair", R"({"name": "A", "speed": [1]})", "\"speed\" is not a pair"},
                      BadEntry{"colour past 1", R"({"name": "A", "colour": [1, 2, 1, 1]})", "outside 0 to 1"},
                      BadEntry{"unknown shape", R"({"name": "A", "shape": "sprite"})", "\"shape\" is not"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "not an object"
        // becomes "notanobject". Labels must still differ once the other characters are dropped.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(EffectData, AFileWithoutItsListIsRefusedWhole) {
    // In turn: text that does not parse, an object without the list, a list that is an object, and
    // a root that is an array.
    for (const char* text : {"{oops", R"({"designs": []})", R"({"effects": {}})", "[]"}) {
        EffectDesignsRead read = ReadEffectDesigns(text, "effects.json");
        EXPECT_TRUE(read.designs.empty()) << text;
        ASSERT_EQ(read.errors.size(), 1u) << text;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(read.errors[0].rfind("effects.json refused: ", 0), 0u) << read.errors[0];
    }
}

// The burst values 1 and 2 tell the designs apart; the first must not be overwritten by the later
// one.
TEST(EffectData, ASecondDesignOfANameIsRefusedAndTheFirstKept) {
    EffectDesignsRead read = ReadEffectDesigns(
        R"({"effects": [{"name": "A", "burst": 1}, {"name": "A", "burst": 2}]})", "effects.json");
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_NE(read.errors[0].find("entry 1 (A) refused: a second design"), std::string::npos)
        << read.errors[0];
    EXPECT_EQ(read.designs.at("A").settings.burst, 1);
}

// Compares with a fresh ParticleSettings and not a written number, so a changed default does not
// break the test. The unknown "glow" field gives no error.
TEST(EffectData, AFieldLeftOutKeepsItsDefaultAndAnUnknownOneIsIgnored) {
    EffectDesignsRead read =
        ReadEffectDesigns(R"({"effects": [{"name": "A", "burst": 3, "shape": "circle", "glow": 1}]})", "t");
    ASSERT_TRUE(read.errors.empty());
    const EffectDesign& a = read.designs.at("A");
    EXPECT_EQ(a.settings.burst, 3);
    EXPECT_EQ(a.settings.shape, ParticleShape::Circle);
    EXPECT_EQ(a.settings.maxParticles, ParticleSettings{}.maxParticles);
    EXPECT_EQ(a.colour, Color::White());
}

TEST(EffectData, TheShippedFileReadsWholeAndGivesEveryTemplateItsDesign) {
    // The path starts from the source directory, so the test does not depend on where it is run.
    std::ifstream file(std::string(KYX_SOURCE_DIR) + "/assets/data/effects.json");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_TRUE(ReadEffectDesigns(text.str(), "effects.json").errors.empty());

    // Capturing starts before the engine and the manager exist, so lines logged while the
    // templates are made are counted.
    test::LogCapture log;
    Engine engine;
    ParticleManager::Create({}, {}, 1);
    EXPECT_EQ(log.CountContaining("effects.json"), 0u) << "a refused entry or a design no template finds";
    // A sample value from the file, read through the lookup, shows that the loaded designs are the
    // ones in use.
    EXPECT_EQ(EffectDesignOf("KillDust").settings.burst, 60);
}

}  // namespace
