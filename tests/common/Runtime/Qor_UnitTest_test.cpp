/*
 * Checks the static test runner: the lines it writes to the info stream, the order of model and
 * core checks, and which failures end a run. The fixture points the class-wide info stream at a
 * string stream, a test calls the runner or one model's check, and the captured text is compared
 * with lines built from the same check texts. Two tests hand the runner small tables of their own,
 * where a global counter shows which checks were called. The last test looks for the runner among
 * the dynamic symbols.
 */
#include "Runtime/Qor_UnitTest.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "OrbDevices/Drune3/Qor_Drune3A.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_StaticTest.h"

namespace {

// These texts are matched character by character against the written lines, so a reworded or
// respaced condition in a model's check makes the comparison fail.
constexpr const char* kTesting = "TestingFirmwareVersion >= StableFirmwareVersion";
constexpr const char* kStable = "StableFirmwareVersion >= FirmwareVersionMin";

// Attaches an info stream for the test's length; the library's stays the null one otherwise.
class UnitTestRun : public ::testing::Test {
protected:
    // The stream pointer is static state of Qor_Object and outlives the test, while _stream dies
    // with the fixture. TearDown has to detach it, or later output would go to a destroyed stream.
    void SetUp() override { Qor_Object::setClassInfoStream(&_stream); }
    void TearDown() override { Qor_Object::setClassInfoStream(nullptr); }
    // A newline at the very end gives no extra empty element, so the size of the result is the
    // number of lines written.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(_stream.str());
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
    std::ostringstream _stream;
};

// setw pads the next insertion only and never cuts it. "sizeof(uint32_t) == 4" has 21 characters,
// so 29 blanks follow before " [succeeded]"; a text over 50 characters is written whole.
std::string succeeded(const char* text) {
    std::ostringstream line;
    line << "STATIC_TEST " << std::left << std::setw(50) << text << " [succeeded]";
    return line.str();
}

// An empty list means that the model's heading is expected with no check line after it.
struct Row {
    const char* className;
    std::vector<const char*> checks;
};

// The models in the order they run, each with the lines its own check writes.
const std::vector<Row> kRows = {
    {"Qor_Varn1A", {}},
    {"Qor_Ek1", {}},
    {"Qor_Parvo7A", {kStable}},
    {"Qor_Parvo7BUsb", {kStable}},
    {"Qor_Parvo7BNet", {kStable}},
    {"Qor_Parvo8A", {kTesting, kStable}},
    {"Qor_Parvo8C", {kStable}},
    {"Qor_Parvo9A", {}},
    {"Qor_Parvo9B", {kTesting, kStable}},
    {"Qor_Parvo9C", {kTesting, kStable}},
    {"Qor_Parvo9S", {kTesting, kStable}},
    {"Qor_Parvo9M", {kTesting, kStable}},
    {"Qor_Drune1AUsb", {kStable}},
    {"Qor_Drune1ANet", {}},
    {"Qor_Drune1A1KUsb", {}},
    {"Qor_Drune1BUsb",
     {"offsetof(Configuration, dmxConf[0]) == 92", "offsetof(Configuration, dmxConf[1]) == 98",
      kStable}},
    {"Qor_Drune1BNet", {kStable}},
    {"Qor_Drune2A", {"offsetof(Configuration , BlackOutScene[137] ) == 427", kTesting, kStable}},
    {"Qor_Drune2B", {kTesting, kStable}},
    {"Qor_Drune2C", {kTesting, kStable}},
    {"Qor_Drune3AUsb",
     {"DefaultConfiguration.dmxConf[0].MBB == 100", "DefaultConfiguration.dmxConf[0].Break == 18",
      "DefaultConfiguration.dmxConf[0].MAB == 2", "DefaultConfiguration.dmxConf[0].MBS == 1",
      "DefaultConfiguration.dmxConf[1].MBB == 100", "DefaultConfiguration.dmxConf[1].Break == 18",
      "DefaultConfiguration.dmxConf[1].MAB == 2", "DefaultConfiguration.dmxConf[1].MBS == 1",
      kTesting, kStable}},
    {"Qor_Drune3ANet", {kTesting, kStable}},
    {"Qor_Drune4A", {kTesting, kStable}},
    {"Qor_Drune5AUsb", {"FirmwareVersionMax >= TestingFirmwareVersion", kTesting, kStable}},
    {"Qor_Belvo1A", {kTesting, kStable}},
    {"Qor_Varn1AUsb", {}},
    {"Qor_Varn1ANet", {kTesting, kStable}},
    {"Qor_Parvo11AUsb", {}},
    {"Qor_Parvo11ANet", {kStable}},
    {"Qor_Parvo11BUsb", {}},
    {"Qor_Parvo11BNet", {kStable}},
    {"Qor_Parvo11DUsb", {}},
    {"Qor_Parvo11DNet", {kStable}},
    {"Qor_GrendleW1", {}},
    {"Qor_Varn2AUsb", {}},
    {"Qor_Varn2ANet", {kTesting, kStable}},
};

TEST_F(UnitTestRun, EveryModelRunsInOrderWithItsOwnLinesThenTheCoreChecks) {
    // Planted before the run: the runner has to leave the last error as it found it, even when
    // everything passes.
    Qor_Object::setErrorD(Qor_Error_OutOfBoundsParameter, "before");
    EXPECT_TRUE(Qor_UnitTest::performStaticTest());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);

    std::vector<std::string> expected;
    // Flattens the table into the expected output. The row for Qor_Parvo8A becomes three lines:
    // its heading, then the testing line, then the stable line.
    for (const Row& row : kRows) {
        expected.push_back(std::string("test device ") + row.className);
        for (const char* check : row.checks) expected.push_back(succeeded(check));
    }
    const std::vector<std::string> written = lines();
    // Fatal on purpose: with fewer lines written, the loop below would index past the end and the
    // start of the core range would lie beyond written.end().
    ASSERT_GE(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(written[i], expected[i]) << "line " << i;

    // The core checks follow: the 57 product codes among them, nothing failed.
    const std::vector<std::string> core(written.begin() + expected.size(), written.end());
    // Whole lines are counted, padding and result included, so a failed product code would lower
    // the count.
    EXPECT_EQ(std::count(core.begin(), core.end(),
                         succeeded("QorProductCodeToProductionCode(code) != 0")),
              57);
    EXPECT_EQ(
        std::count(core.begin(), core.end(), succeeded("_description[Qor_ErrorCodeCount].empty()")),
        1);
    for (const std::string& line : written) {
        EXPECT_EQ(line.find("[failed]"), std::string::npos) << line;
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a "does not begin with" test.
        EXPECT_NE(line.rfind("TEST(", 0), 0u) << line;
    }
}

// A model whose firmware set has a testing image older than its stable one, checked the
// way the models check theirs.
struct StaleTestingModel {
    // 0x0105 is below 0x0106, so the testing check fails, while the stable check (0x0106 against
    // 0x0100) would hold if it were reached.
    static constexpr uint32_t TestingFirmwareVersion = 0x0105;
    static constexpr uint32_t StableFirmwareVersion = 0x0106;
    static constexpr uint32_t FirmwareVersionMin = 0x0100;
    static inline uint32_t line = 0;
    static bool performStaticTest() {
        // Records the line on which the return statement begins, which is the place the failure
        // report has to name. The two statements must stay on adjacent lines.
        line = __LINE__ + 1;
        return Qor_StaticTest::firmwareVersions(TestingFirmwareVersion, StableFirmwareVersion,
                                                FirmwareVersionMin);
    }
};

// Shared by the two check functions below. It keeps its value between tests, so a test that reads
// it sets it to zero first.
int gRuns = 0;
bool passingCheck() {
    ++gRuns;
    return true;
}
// Writes three lines: a succeeded one for the size check, a failed one for the sum, and the place
// of the failure. passingCheck writes none, which keeps the expected output easy to count.
bool failingCheck() {
    ++gRuns;
    QOR_BUILD_TEST(sizeof(uint32_t) == 4);
    return QOR_EXEC_TEST(1 + 1 == 3);
}

TEST_F(UnitTestRun, TheFirstFailingModelEndsTheRunAndIsNamed) {
    gRuns = 0;
    // The first model raises gRuns to 1 and the second fails. The third model and the core check
    // use the same counter, so a run that went on would show as 2 or 3.
    const Qor_UnitTest::ModelCheck models[] = {
        {"Qor_First", &passingCheck},
        {"Qor_StaleTesting", &StaleTestingModel::performStaticTest},
        {"Qor_Never", &passingCheck}};
    const Qor_UnitTest::Check core[] = {&passingCheck};
    Qor_Object::setErrorD(Qor_Error_OutOfBoundsParameter, "before");
    EXPECT_FALSE(Qor_UnitTest::runStaticTests(models, core));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(gRuns, 1);  // neither the later model nor the core checks ran

    std::ostringstream failed;
    failed << "EXEC_TEST " << std::left << std::setw(50) << kTesting << " [failed]";
    // No line for the stable check is expected, because the model's list ends at its first
    // failure. The closing TEST line carries the name from the table, not that of the
    // StaleTestingModel type.
    const std::vector<std::string> expected = {
        "test device Qor_First", "test device Qor_StaleTesting", failed.str(),
        std::string("located in file") + __FILE__ +
            " at line:" + std::to_string(StaleTestingModel::line),
        "TEST(Qor_StaleTesting::performStaticTest())     failed"};
    EXPECT_EQ(lines(), expected);
}

TEST_F(UnitTestRun, CoreResultsDoNotDecideTheRun) {
    gRuns = 0;
    const Qor_UnitTest::ModelCheck models[] = {{"Qor_First", &passingCheck}};
    const Qor_UnitTest::Check core[] = {&failingCheck, &passingCheck};
    // The run counts as passed although failingCheck returns false, and the core check after it is
    // still called: one model and two core checks make 3.
    EXPECT_TRUE(Qor_UnitTest::runStaticTests(models, core));
    EXPECT_EQ(gRuns, 3);

    std::ostringstream failed;
    failed << "EXEC_TEST " << std::left << std::setw(50) << "1 + 1 == 3"
           << " [failed]";
    const std::vector<std::string> written = lines();
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0], "test device Qor_First");
    EXPECT_EQ(written[1], succeeded("sizeof(uint32_t) == 4"));
    EXPECT_EQ(written[2], failed.str());
    // Only the beginning is compared, since the line number inside failingCheck is not recorded.
    EXPECT_EQ(written[3].rfind(std::string("located in file") + __FILE__ + " at line:", 0), 0u);
}

// The Drune 3 models' list of checks stops at the first that fails and names the place of
// the model's call, not of the list's writer.
TEST_F(UnitTestRun, AFailedCheckInAModelsListStopsItAndNamesTheCaller) {
    // Holds the line where EXPECT_FALSE opens, so nothing may come between these two statements.
    // The third entry would pass, yet it must leave no line because the second one ends the list.
    const uint32_t line = __LINE__ + 1;
    EXPECT_FALSE(
        Qor_Drune3A::reportStaticChecks({{"first", true}, {"second", false}, {"third", true}}));
    std::ostringstream failed;
    failed << "EXEC_TEST " << std::left << std::setw(50) << "second"
           << " [failed]";
    const std::vector<std::string> expected = {
        succeeded("first"), failed.str(),
        std::string("located in file") + __FILE__ + " at line:" + std::to_string(line)};
    EXPECT_EQ(lines(), expected);
}

TEST(UnitTestExport, TheRunnerIsInTheLibrarysDynamicSymbols) {
    // The mangled form of Qor_UnitTest::performStaticTest() without parameters; 12 and 17 are the
    // lengths of the two names. Renaming either one, adding a parameter or hiding the symbol makes
    // the lookup return null.
    EXPECT_NE(dlsym(RTLD_DEFAULT, "_ZN12Qor_UnitTest17performStaticTestEv"), nullptr);
}

}  // namespace
