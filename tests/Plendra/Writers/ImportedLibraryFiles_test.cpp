/*
 * Imports a cloud project whose fixture types need library files that cannot be written, once on a
 * full disk and once with a plain file where the library folder belongs. The project must be
 * stored whole, while the failures reach a listener attached to the project manager as one notice.
 * The order of the setup matters: the folders and the file to be kept are written before the disk
 * is filled. The import then runs on a queue that the test drives until both the completion and
 * the notice have come.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ReaderTestSupport.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "Writers/ProjectXMLDocuments.h"
#include "support/FullDisk.h"

using namespace Plendra;
using namespace WritersTest;

namespace {

// Keeps the two kinds of message apart, because a library file that was not stored must not be
// reported as a failed save of the project.
struct Told final : SaveFailures {
    void saveFailed(const std::string& message) override { saves.push_back(message); }
    void fileNotStored(const std::string& message) override { notices.push_back(message); }
    std::vector<std::string> saves, notices;
};

// A cloud project whose fixture library files cannot be written: the project is imported and
// kept all the same, and the designer is told once which types were not stored and why.
TEST(ImportedLibraryFiles, AFileThatCannotBeWrittenIsToldAndTheProjectIsKept) {
    FullDisk disk;
    StoreTest::TempFolder dir;
    struct Case {
        const char* name;
        std::string documents;
        std::string reason;
    };
    // The reasons are the system's own error texts for a full device and for a path that runs
    // through a plain file.
    const std::vector<Case> cases = {
        {"full disk", disk.path() + "/docs", "No space left on device"},
        {"library folder is a file", dir.file("docs"), "Not a directory"},
    };
    Tarnwick::TarnwickSettings::setLibraryKeys({"imported-library-key"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the mounted test disk only this case is skipped; the other one needs just a
        // temporary folder.
        if (c.documents.rfind(disk.path(), 0) == 0 && !disk.mounted()) {
            std::cout << "skipped " << c.name << ": " << disk.reason() << std::endl;
            continue;
        }
        MainQueue queue;
        ProjectManager pm{dir.file(std::string(c.name) + ".sqlite")};
        Told told;
        auto link = pm.attach(told);
        // The loader holds its own share of the counter, and the counter is atomic in case loads
        // run on another thread.
        auto loads = std::make_shared<std::atomic<int>>(0);
        auto files = std::make_shared<TessaroFileManager>(
            c.documents, dir.path.string(),
            [loads](const Tarnwick::FilePtr&, const std::shared_ptr<Tarnwick::FYXLibraryProtocol>&,
                    int64_t) { return ++*loads, true; });
        ProjectXMLDocuments documents{pm, files};
        TessaroWayfernProjectManager cloud{pm, TessaroWayfernProjectManager::noRequests(),
                                           "https://127.0.0.1", ""};
        cloud.log = [](const std::string&) {};

        std::filesystem::create_directories(c.documents);
        // Joined without a separator, so fyxLibraryPath has to bring its own leading slash.
        const std::string folder = c.documents + files->fyxLibraryPath;
        std::string kept;  // a library file already there, whose bytes must stay
        // The RGB file must be in place before the disk is filled, since nothing could be stored
        // afterwards.
        if (c.documents.rfind(disk.path(), 0) == 0) {
            files->createDirectoryIfNeeded(files->fyxLibraryPath);
            kept = "the designer's own RGB file";
            writeFile(files->libraryFilePath("RGB"), kept);
            disk.fill();
        } else {
            writeFile(folder, "not a folder");
        }

        // Four fixtures of three types: a is RGB, b and c share RGBW, and d is RGBA. The store
        // must end up with four fixture rows whatever happens to the files.
        const std::string text = document(
            patch(rgbLibrary(), fixture("a")) +
                patch(library({"Red", "Green", "Blue", "White"}), fixture("b") + fixture("c")) +
                patch(library({"Red", "Green", "Blue", "Amber"}), fixture("d")),
            zone(zoneFixtures({"a", "b", "c", "d"})));
        std::optional<bool> imported;
        cloud.parseDownloadedProject(true, text, 99, "Hall", "U1", [&](bool ok) { imported = ok; });
        EXPECT_TRUE(queue.runUntil([&] { return imported.has_value() && !told.notices.empty(); }));
        // The condition never holds, so the queue runs on for 200 ms and a second notice or a late
        // load would still be counted.
        queue.runUntil([] { return false; }, std::chrono::milliseconds(200));

        EXPECT_EQ(imported, true);
        EXPECT_TRUE(cloud.loadProjectError.empty());
        ASSERT_EQ(pm.tessaroProjects.size(), 1u);
        EXPECT_EQ(pm.tessaroProjects[0]->orbuid(), "U1");
        // Asks the store file itself and not the objects in memory, so the project is known to
        // have been saved.
        EXPECT_EQ(StoreTest::sql(pm.storePath(),
                                 "SELECT count(*) FROM TessaroProject WHERE orbuid = 'U1'"),
                  "1\n");
        EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroFixture"), "4\n");

        ASSERT_EQ(told.notices.size(), 1u);
        const std::string& notice = told.notices[0];
        EXPECT_NE(notice.find("\"Hall\""), std::string::npos) << notice;
        // Only these two types fail in both cases; the RGB file already exists in the full disk
        // case.
        for (const char* type : {"RGBW", "RGBA"}) {
            EXPECT_NE(notice.find("The fixture type " + std::string(type) + " could not be stored"),
                      std::string::npos)
                << notice;
            EXPECT_NE(notice.find(files->libraryFilePath(type) + ": " + c.reason),
                      std::string::npos)
                << notice;
        }
        EXPECT_TRUE(told.saves.empty());
        EXPECT_EQ(loads->load(), 0);  // a file not written is not read
        if (!kept.empty()) {
            // The space after RGB keeps the search from matching RGBW and RGBA, which the notice
            // does name.
            EXPECT_EQ(notice.find("type RGB "), std::string::npos) << notice;  // it was there
            EXPECT_EQ(FullDisk::read(files->libraryFilePath("RGB")), kept);
            // The old file is the only name left, so the failed writes leave no partial or
            // temporary files behind.
            EXPECT_EQ(disk.names(folder), std::set<std::string>{"RGB.fyx2"});
            disk.release();
        }
    }
    Tarnwick::TarnwickSettings::reset();
}

}  // namespace
