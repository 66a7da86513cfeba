#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Patch/AddFixtureViewModel.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Folders.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/TessaroFileManager.h"
#include "support/TestAppModels.h"

using namespace Plendra;

namespace {

// On a first start the library folder is empty: the process's add model writes the type's file
// and waits for its load; the file is loaded into the one file manager the canvas makes its
// fixtures from, and the add goes on once it is there.
TEST(AddFixtureFirstStart, TheSharedModelLoadsANewTypeIntoTheSharedFileManager) {
    StoreTest::TempFolder dir;
    // The process's store lives in the data home: this test's folder.
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    Platform::Folders::setDocuments(dir.file("Documents"));
    Platform::Folders::setResources(dir.file("Resources"));
    Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work w) { w(); });
    std::filesystem::create_directories(dir.file("Documents"));
    PlendraTest::appModels();
    auto files = TessaroFileManager::shared();
    files->createDirectoryIfNeeded(files->fyxLibraryPath);
    ASSERT_TRUE(files->libraryFileNames().empty());

    ProjectManager::shared().createProject("Hall");
    auto& add = AddFixtureViewModel::shared();
    std::atomic<int> finished{0};
    add.addFixtureType = AddFixtureType::COLOUR;
    add.currentFixtureType = {CHANNEL_TYPE::RED, CHANNEL_TYPE::GREEN, CHANNEL_TYPE::BLUE,
                              CHANNEL_TYPE::WHITE};
    add.currentNoOfFixtures = std::string("2");
    add.reloadSelectionCells();
    add.startAddingFixtures([&] { ++finished; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (finished == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(finished, 1) << "the add still waits for its type's file";
    EXPECT_EQ(files->libraryFileNames(), std::vector<std::string>{"RGBW"});
    EXPECT_NE(files->loadedLibrary("RGBW"), nullptr);
    Platform::Folders::setDocuments("");
    Platform::Folders::setResources("");
    if (before)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
