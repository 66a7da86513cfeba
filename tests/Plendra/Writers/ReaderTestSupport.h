/*
 * Assembles project documents from string pieces and provides the fixture that reads them into a
 * store. The text helpers nest: a library goes into a patch, fixtures into a zone, and both into
 * document(). ReaderTest::import() parses such text and passes its root to XMLUtils, which works
 * on a temporary store and a file manager. That manager's loader merely notes file names in a
 * shared, locked list, which the test can poll.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Store/TessaroFileManager.h"
#include "Tarnwick/TarnwickSettings.h"
#include "Tarnwick/XMLManager.h"
#include "Writers/XMLUtils.h"
#include "WritersTestSupport.h"

namespace WritersTest {

using namespace Plendra;

// Small project documents, written by hand.
inline std::string library(const std::vector<std::string>& channelNames) {
    // Something of its own besides the channels, which a stored file must not keep.
    std::string text =
        R"(<FYXLIBRARY FYXNAME="x"><FYXPROPERTIES FYXICON="/etc/passwd"/><FYXMODES><FYXMODE>)";
    // Names go in unescaped, so a caller must pass text that is valid inside a quoted XML
    // attribute.
    for (const auto& name : channelNames)
        text += R"(<FYXCHANNEL FYXCHANNELNAME=")" + name + R"("><FYXPRESETS/></FYXCHANNEL>)";
    return text + "</FYXMODE></FYXMODES></FYXLIBRARY>";
}
inline std::string rgbLibrary() { return library({"Red", "Green", "Blue"}); }
inline std::string patch(const std::string& libraryText, const std::string& fixtures) {
    return "<PATCH>" + libraryText + "<FIXTURES>" + fixtures + "</FIXTURES></PATCH>";
}
inline std::string document(const std::string& patches, const std::string& zones,
                            const std::string& rootAttributes = R"(VERSION="2")") {
    return "<TOVFILE " + rootAttributes + "><PATCHES>" + patches + "</PATCHES><ORBTLZONES>" +
           zones + "</ORBTLZONES></TOVFILE>";
}
inline std::string zone(const std::string& inside, const std::string& attributes = "") {
    return "<ORBTLZONE " + attributes + ">" + inside + "</ORBTLZONE>";
}
inline std::string fixture(const std::string& uid, const std::string& attributes = "") {
    return R"(<FIXTURE ORBTLUID=")" + uid + R"(" )" + attributes + "/>";
}
inline std::string zoneFixtures(const std::vector<std::string>& uids) {
    std::string text = "<FIXTURES>";
    for (const auto& u : uids) text += fixture(u);
    return text + "</FIXTURES>";
}

// A store, a library folder whose loads are only recorded, and a reader.
class ReaderTest : public ::testing::Test {
protected:
    // The mutex guards the paths because loads may be recorded while the test thread polls the
    // list.
    struct Loads {
        std::mutex mutex;
        std::vector<std::string> paths;
    };
    void SetUp() override {
        Tarnwick::TarnwickSettings::setLibraryKeys({"writers-reader-key"});
        // The callback holds its own shared pointer to the record instead of the fixture's this,
        // so a late load still has a valid list to write to.
        files = std::make_shared<TessaroFileManager>(
            dir.path.string(), dir.path.string(),
            [record = loads](const Tarnwick::FilePtr& file,
                             const std::shared_ptr<Tarnwick::FYXLibraryProtocol>&, int64_t) {
                std::lock_guard lock(record->mutex);
                record->paths.push_back(file->getName());
                return true;
            });
        reader = std::make_shared<XMLUtils>(pm, files);
    }
    void TearDown() override {
        // Waits before resetting, so that expected loads do not meet settings that are already
        // cleared. A timeout is not reported here; a test that cares must check waitForLoads()
        // itself.
        waitForLoads(expectedLoads);
        Tarnwick::TarnwickSettings::reset();
    }
    std::vector<std::string> loaded() {
        // Returns a copy made under the lock, which the caller can read while further loads
        // arrive.
        std::lock_guard lock(loads->mutex);
        return loads->paths;
    }
    bool waitForLoads(size_t count) {
        for (int i = 0; i < 2000; ++i) {  // 20 s
            if (loaded().size() >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The document built into the store, or null.
    TessaroProject* import(const std::string& text) {
        auto parsed = Tarnwick::XMLParserExecutor::parse(text);
        if (!parsed) {
            // ADD_FAILURE records the error without returning, which lets this non-void function
            // give back null; callers must expect that.
            ADD_FAILURE() << "not well-formed: " << text;
            return nullptr;
        }
        return reader->createProject(parsed->document_element(), "Imported", 1234.5, "PUID");
    }
    std::vector<TessaroFixture*> fixturesOf(TessaroArea* area) {
        auto all = area->fixtures();
        // Sorted by object ID to give tests a repeatable order.
        std::sort(all.begin(), all.end(),
                  [](auto* a, auto* b) { return a->objectID() < b->objectID(); });
        return all;
    }
    template <class T>
    static std::vector<T*> byDate(std::vector<T*> objects) {
        // Undated objects count as 0 and come first, unlike in the writer: dates 5, none, 3 come
        // back as none, 3, 5. Equal dates keep their incoming order.
        std::stable_sort(objects.begin(), objects.end(), [](auto* a, auto* b) {
            return a->dateCreated().value_or(0) < b->dateCreated().value_or(0);
        });
        return objects;
    }
    std::vector<TessaroArea*> areasOf(TessaroProject* p) { return byDate(p->areas()); }

    StoreTest::TempFolder dir;
    // Declared after dir, since the store file is created in that folder and must be closed before
    // the folder goes.
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    std::shared_ptr<Loads> loads = std::make_shared<Loads>();
    std::shared_ptr<TessaroFileManager> files;
    std::shared_ptr<XMLUtils> reader;
    size_t expectedLoads = 0;  // custom fixture files the test's imports write
};

}  // namespace WritersTest
