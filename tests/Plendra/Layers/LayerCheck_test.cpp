/*
 * Runs the CMake layer check as a separate process against directory trees and judges it by its
 * exit status and its printed text. One test feeds it the real Plendra tree, then a scratch copy
 * with one forbidden include added; the other builds a one-file tree for each row of a table. Both
 * go through runCheck, which returns status and output together, so a rejection can be tied to its
 * wording. The fixture gives each test a scratch directory that is emptied before and removed
 * after.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// The build's check of the app's layers, run as the build runs it.
namespace {

namespace fs = std::filesystem;

// The -1 stays when the command could not be started. It is nonzero like a rejection, but the
// output is then empty, so a test that also looks for the complaint still fails.
struct Outcome {
    int status = -1;
    std::string output;
};

Outcome runCheck(const fs::path& root) {
    // The -D definitions stand before -P because cmake sets only those given ahead of the script.
    // 2>&1 is needed because popen reads standard output alone, while CMake prints its errors to
    // standard error.
    const std::string command = std::string(QOR_CMAKE_COMMAND) + " -DROOT=" + root.string() +
                                " -DLAYERS=" + PLENDRA_LAYERS + " -P " + QOR_SOURCE_DIR +
                                "/cmake/CheckLayers.cmake 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    // Reads to the end before pclose, so the whole message is kept. The last block is usually
    // short, hence the append of n bytes and not of the full buffer.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        outcome.output.append(buffer.data(), n);
    // This is the wait status, not the plain exit code: on Linux an exit code of 1 arrives as 256.
    // Compare it only with zero.
    outcome.status = pclose(pipe);
    return outcome;
}

class LayerCheck : public ::testing::Test {
protected:
    void SetUp() override {
        root =
            fs::temp_directory_path() /
            ("plendra-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left; the recursive copy below throws when a
        // target file already exists.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Creates the parent folders first, since ofstream does not. The temporary stream closes at
    // the end of its statement, so the text is on disk before the check starts.
    void write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }

    fs::path root;
};

TEST_F(LayerCheck, PassesTheTreeAndRejectsAnIncludePlantedUpward) {
    EXPECT_EQ(runCheck(fs::path(QOR_SOURCE_DIR) / "Plendra").status, 0);

    // The include is planted in a copy, so the source tree stays untouched.
    fs::copy(fs::path(QOR_SOURCE_DIR) / "Plendra", root / "Plendra", fs::copy_options::recursive);
    // The copy has to pass before the planting; otherwise the later failure could not be put down
    // to the added line.
    ASSERT_EQ(runCheck(root / "Plendra").status, 0);
    std::ofstream(root / "Plendra/Effects/EffectEngine.h", std::ios::app)
        << "#include \"Canvas/FixtureArrangerCommands.h\"\n";
    const Outcome planted = runCheck(root / "Plendra");
    EXPECT_NE(planted.status, 0);
    EXPECT_NE(planted.output.find(
                  "Effects/EffectEngine.h: #include \"Canvas/FixtureArrangerCommands.h\": "
                  "Effects is below Canvas; it includes only its own folder and "
                  "Ground, Presentation, Store, Writers"),
              std::string::npos)
        << planted.output;
}

TEST_F(LayerCheck, JudgesEachIncludeByTheAreasOfBothFiles) {
    // Only `file` is ever written to disk. `include` is just text inside it, so the verdict rests
    // on the two paths, not on the included header existing.
    struct Case {
        const char* file;
        const char* include;
        // Matched as a substring, so a row may give only the start of the message. It must not be
        // null, because the loop reads its first character.
        const char* complaint;  // empty: allowed
    };
    const std::vector<Case> cases = {
        {"Store/A.cpp", "Store/B.h", ""},
        {"Store/A.cpp", "Ground/B.h", ""},
        {"Shell/A.cpp", "Canvas/B.h", ""},
        {"Store/A.cpp", "Tarnwick/Fixture.h", ""},
        // Views stand in the layers too: their own area's views and models and the levels
        // below, views or models; the shell at the top sees every screen.
        {"Projects/Views/A.cpp", "Presentation/Views/Presenter.h", ""},
        {"HardwareLink/Views/A.cpp", "Presentation/Views/PopoverWidget.h", ""},
        {"Canvas/Views/A.cpp", "Canvas/Views/B.h", ""},
        {"Canvas/Views/A.cpp", "Canvas/B.h", ""},
        {"Canvas/Views/A.cpp", "Controls/Views/B.h", ""},
        {"Shell/Views/A.cpp", "Patch/Views/B.h", ""},
        {"Patch/Views/A.cpp", "Canvas/Views/B.h",
         "Patch/Views/A.cpp: #include \"Canvas/Views/B.h\": Patch and Canvas stand side by side"},
        {"Patch/Views/A.cpp", "Canvas/B.h",
         "Patch/Views/A.cpp: #include \"Canvas/B.h\": Patch and Canvas stand side by side"},
        {"Controls/Views/A.cpp", "Patch/Views/B.h",
         "Controls/Views/A.cpp: #include \"Patch/Views/B.h\": Controls is below Patch; it "
         "includes only its own folder and Ground, Presentation, Store, Writers, Stage, Playback, "
         "Effects, HardwareLink"},
        {"Canvas/Views/A.cpp", "Shell/Views/B.h",
         "Canvas/Views/A.cpp: #include \"Shell/Views/B.h\": Canvas is below Shell"},
        {"Attic/Views/A.h", "Ground/B.h", "Attic/Views/A.h: its folder Attic is not a layer"},
        {"Ground/A.h", "Store/B.h",
         "Ground/A.h: #include \"Store/B.h\": Ground is below Store; "
         "it includes only its own folder and nothing of the app"},
        {"Canvas/A.cpp", "HardwareLink/B.h", ""},
        // The screens stand side by side: none includes another, each sees the levels below.
        {"Scenes/A.cpp", "Timeline/B.h",
         "Scenes/A.cpp: #include \"Timeline/B.h\": Scenes and Timeline stand side by side; "
         "they reach each other through the shell's presenter"},
        {"Canvas/A.h", "EffectEditors/B.h",
         "Canvas/A.h: #include \"EffectEditors/B.h\": Canvas and EffectEditors stand side by side"},
        {"HardwareLink/A.h", "Patch/B.h",
         "HardwareLink/A.h: #include \"Patch/B.h\": HardwareLink is below Patch; "
         "it includes only its own folder and Ground, Presentation, Store, Writers, Stage, "
         "Playback, Effects"},
        // The clock sits below the effects it steers: it reaches them through its interface.
        {"Playback/A.cpp", "Effects/B.h",
         "Playback/A.cpp: #include \"Effects/B.h\": Playback is below Effects; it includes "
         "only its own folder and Ground, Presentation, Store, Writers, Stage"},
        {"Effects/A.cpp", "Playback/B.h", ""},
        {"Patch/A.h", "Shell/B.h",
         "Patch/A.h: #include \"Shell/B.h\": Patch is below Shell; it includes only its own "
         "folder and Ground, Presentation, Store, Writers, Stage, Playback, Effects, HardwareLink, "
         "Controls, Selection"},
        {"Canvas/A.cpp", "Canvas/Views/B.h",
         "Canvas/A.cpp: #include \"Canvas/Views/B.h\": a model never includes a view"},
        {"Attic/A.h", "Ground/B.h", "Attic/A.h: its folder Attic is not a layer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.include);
        fs::remove_all(root);
        // The odd spacing in "  #  include" is deliberate input: the check must recognise it, yet
        // the complaint shows it as plain #include. The <string> line must draw no complaint.
        write(c.file,
              std::string("#pragma once\n#include <string>\n  #  include \"") + c.include + "\"\n");
        const Outcome outcome = runCheck(root);
        if (*c.complaint) {
            // Status and text are both tested, since a nonzero status alone could come from the
            // command failing for another reason.
            EXPECT_NE(outcome.status, 0);
            EXPECT_NE(outcome.output.find(c.complaint), std::string::npos) << outcome.output;
        } else {
            EXPECT_EQ(outcome.status, 0) << outcome.output;
        }
    }
}

}  // namespace
