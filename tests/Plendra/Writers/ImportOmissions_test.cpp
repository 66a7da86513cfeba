/*
 * Imports cloud documents that each hold one broken reference, and checks that the sound rest
 * arrives in the store while the cloud manager notes what was left out. A sound base document is
 * assembled from text, a case splices its fault into it, and the import runs on a main queue that
 * the test drives until the completion has answered. Notices are looked up by project name,
 * although several cloud files may share one. The second test therefore follows two files of one
 * name through repeated imports and a rebuilt manager.
 */
#include <gtest/gtest.h>

#include <set>

#include "ReaderTestSupport.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "Writers/ProjectXMLDocuments.h"

using namespace Plendra;
using namespace WritersTest;

namespace {

// The parts of a cloud document around its one broken reference.
struct Parts {
    // Raw XML that hallDocument splices in. A default Parts adds nothing and gives the sound
    // document. Designated initializers must follow this order of declaration, so moving a member
    // breaks the cases that set several.
    std::string fixtures = {}, patches = {}, zoneUids = {}, sceneAttributes = {}, beams = {},
                members = {};
};

// The sound base has fixtures a and b in one patch and in the area Stage, a scene Show whose only
// layer uses a, and a group Front that holds b. Each list a fault can be added to already has a
// good entry, so a test can see that the good one is kept. The scene attributes land inside the
// start tag, which is why the text before them ends in a space.
std::string hallDocument(const Parts& p) {
    return document(
        patch(rgbLibrary(), fixture("a") + fixture("b") + p.fixtures) + p.patches,
        zone(
            "<FIXTURES>" + fixture("a") + fixture("b") + p.zoneUids + "</FIXTURES>" +
                R"(<ORBTLSCENES><S ORBTLNAME="Show" ORBTLUID="s1" )" + p.sceneAttributes +
                R"(><ORBTLTIMELINES><L><ORBTLBEAMS><B ORBTLUID="a"/>)" + p.beams +
                R"(</ORBTLBEAMS><ORBTLEFFECT ORBTLNAME="Glow" ORBTLTYPE="1"/></L></ORBTLTIMELINES>)"
                R"(</S></ORBTLSCENES><ORBTLGROUPS><G ORBTLNAME="Front"><F ORBTLUID="b"/>)" +
                p.members + "</G></ORBTLGROUPS>",
            R"(ORBTLNAME="Stage" ORBTLUID="z1")"));
}

// The same project in the older form, whose patch pairs each library with the fixtures after it.
std::string olderForm(std::string text, const std::string& lastChild) {
    // Replaces every occurrence, searching from the start each time. The new text must not contain
    // the old one, or the loop would never end.
    auto swap = [&text](const std::string& from, const std::string& to) {
        for (size_t at; (at = text.find(from)) != std::string::npos;)
            text.replace(at, from.size(), to);
    };
    // Removing the outer element this way suits a document with a single patch; with several, the
    // inner tags between them would stay.
    swap("<PATCHES><PATCH>", "<PATCH>");
    // The extra child lands after the library and its fixtures, which already form a pair, so it
    // is left without a partner.
    swap("</PATCH></PATCHES>", lastChild + "</PATCH>");
    // The pattern has no leading bracket, so it matches the opening and the closing tag alike.
    swap("ORBTLZONES>", "ORBTLAREAS>");
    return text;
}

// A downloaded project with a broken reference is imported as before, and the cloud manager
// keeps what it was imported without for the designer's notice; a sound one says nothing.
class ImportOmissions : public ReaderTest {};

TEST_F(ImportOmissions, ADownloadedProjectSaysWhatItWasImportedWithout) {
    files->createDirectoryIfNeeded(files->fyxLibraryPath);
    writeFile(files->libraryFilePath("RGB"), "x");  // no library file to write
    struct Case {
        const char* name;
        Parts parts;
        std::string told;  // empty: nothing
        bool older = false;
    };
    // It carries a name besides its id, and the expected notice calls it Spot, not lost.
    const std::string spot = R"(<FIXTURE ORBTLUID="lost" NAME="Spot"/>)";
    // A notice gives the kind of reference, the item and the reason, in some cases with the scene,
    // group or area in brackets. The jump to 5 fails because the area holds only the scene Show.
    // The fixture lost is also used by the area and the layer, yet only its patch is told.
    const std::vector<Case> cases = {
        {"sound", {}, ""},
        {"layer fixture not held",
         {.beams = R"(<B ORBTLUID="ghost"/>)"},
         "layer fixture ghost: no such fixture (scene Show)"},
        {"group member not held",
         {.members = R"(<F ORBTLUID="ghost"/>)"},
         "group member ghost: no such fixture (group Front)"},
        {"group member without an id",
         {.members = "<F/>"},
         "group member group Front: it names no fixture"},
        {"area fixture not held",
         {.zoneUids = fixture("ghost")},
         "area fixture ghost: no such fixture (area Stage)"},
        // Its references are not told again.
        {"patch without its library",
         {.patches = "<PATCH><FIXTURES>" + spot + "</FIXTURES></PATCH>",
          .zoneUids = fixture("lost"),
          .beams = R"(<B ORBTLUID="lost"/>)"},
         "fixture Spot: its patch has no fixture library"},
        {"fixture in no area", {.fixtures = fixture("c")}, "fixture c: it is in no area"},
        {"scene jump past the area's scenes",
         {.sceneAttributes = R"(ORBTLJUMPTO="5")"},
         "scene jump Show: it names a scene the area does not hold"},
        {"older form's unpaired patch entry",
         {},
         "patch entry LONELY: it has no partner to pair with",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own queue and store file, so the count of one project below holds for
        // every case. The queue is declared first and so outlives the store and the managers.
        MainQueue queue;
        ProjectManager store{dir.file(std::string(c.name) + ".sqlite")};
        ProjectXMLDocuments documents{store, files};
        TessaroWayfernProjectManager cloud{store, TessaroWayfernProjectManager::noRequests(),
                                           "https://127.0.0.1", ""};
        cloud.log = [](const std::string&) {};
        // Stays empty until the completion runs, which keeps an import that has not answered apart
        // from one that failed.
        std::optional<bool> imported;
        const std::string text =
            c.older ? olderForm(hallDocument(c.parts), "<LONELY/>") : hallDocument(c.parts);
        cloud.parseDownloadedProject(true, text, 99, "Hall", "U1", [&](bool ok) { imported = ok; });
        ASSERT_TRUE(queue.runUntil([&] { return imported.has_value(); }));
        EXPECT_EQ(imported, true);

        ASSERT_EQ(store.tessaroProjects.size(), 1u);
        auto* project = store.tessaroProjects[0];
        EXPECT_EQ(project->orbuid(), "U1");
        ASSERT_EQ(project->areas().size(), 1u);
        auto* area = project->areas()[0];
        std::set<std::string> held;
        for (auto* f : area->fixtures()) held.insert(f->orbuid().value_or(""));
        // Only the two sound fixtures are asked for, since these have to survive whatever the case
        // breaks.
        EXPECT_TRUE(held.count("a") && held.count("b"));
        ASSERT_EQ(area->scenes().size(), 1u);
        ASSERT_EQ(area->scenes()[0]->layers().size(), 1u);
        auto layerFixtures = area->scenes()[0]->layers()[0]->fixture();
        // Exactly one entry: a beam that names an unknown fixture must leave no entry behind
        // beside a.
        ASSERT_EQ(layerFixtures.size(), 1u);
        EXPECT_EQ(layerFixtures[0]->orbuid(), "a");
        ASSERT_EQ(area->areaGroups().size(), 1u);
        EXPECT_EQ(area->areaGroups()[0]->groupPositions().size(), 1u);

        // Told in the project list's notice; a sync error would suspend automatic syncing.
        EXPECT_TRUE(cloud.loadProjectError.empty());
        if (c.told.empty()) {
            EXPECT_TRUE(cloud.importOmissions.empty());
        } else {
            // The index operator adds an empty entry when there is none, and the comparison then
            // fails as it should.
            EXPECT_EQ(cloud.importOmissions["Hall"], "Imported without: " + c.told);
        }
    }
}

}  // namespace

// Two cloud files of one name (two copies of the app each made an "Office"): a clean import of
// one does not take away what the other was imported without, nor does one's notice replace the
// other's.
TEST_F(ImportOmissions, TwoCloudFilesOfOneNameKeepEachOthersNotice) {
    files->createDirectoryIfNeeded(files->fyxLibraryPath);
    writeFile(files->libraryFilePath("RGB"), "x");
    MainQueue queue;
    ProjectManager store{dir.file("same-name.sqlite")};
    ProjectXMLDocuments documents{store, files};
    const std::string links = dir.file("links.json");
    // Optional, so that the manager can be destroyed and built again over the same store and links
    // file within one test.
    std::optional<TessaroWayfernProjectManager> cloud;
    cloud.emplace(store, TessaroWayfernProjectManager::noRequests(), "https://127.0.0.1", links);
    cloud->log = [](const std::string&) {};
    // Captures the optional itself, so it also works on the manager built later. A failed ASSERT
    // in here leaves only this lambda, not the test.
    auto import = [&](const Parts& parts, const std::string& uid) {
        std::optional<bool> imported;
        cloud->parseDownloadedProject(true, hallDocument(parts), 99, "Hall", uid,
                                      [&](bool ok) { imported = ok; });
        ASSERT_TRUE(queue.runUntil([&] { return imported.has_value(); }));
        EXPECT_EQ(imported, true);
    };
    // Looks the name up with find, because the index operator would add an entry and spoil the
    // last check, which wants none.
    auto notice = [&] {
        auto it = cloud->importOmissions.find("Hall");
        return it == cloud->importOmissions.end() ? std::string() : it->second;
    };
    const std::string lost = "Imported without: fixture c: it is in no area";
    const std::string ghost = "Imported without: group member ghost: no such fixture (group Front)";
    import({.fixtures = fixture("c")}, "U1");
    import({}, "U2");
    EXPECT_EQ(notice(), lost) << "the other file's clean import hid it";

    import({.members = R"(<F ORBTLUID="ghost"/>)"}, "U2");
    // Both parts are searched for one by one, so neither their order nor what separates them is
    // fixed here.
    const std::string both = notice();
    EXPECT_NE(both.find(lost), std::string::npos) << both;
    EXPECT_NE(both.find(ghost), std::string::npos) << both;

    // After a restart too, the file's own clean copy ends its notice; the other's stays.
    cloud.reset();
    cloud.emplace(store, TessaroWayfernProjectManager::noRequests(), "https://127.0.0.1", links);
    cloud->log = [](const std::string&) {};
    // No import has run on the new manager yet, so this text can only have been read back from
    // what the old one stored.
    EXPECT_EQ(notice(), both);
    import({}, "U1");
    // The clean import of U1 ends its own part, and the part of U2 is left alone, with no remains
    // of the joined text.
    EXPECT_EQ(notice(), ghost);
    import({}, "U2");
    // With both files clean the entry itself has to be gone, not just emptied.
    EXPECT_FALSE(cloud->importOmissions.count("Hall"));
}
