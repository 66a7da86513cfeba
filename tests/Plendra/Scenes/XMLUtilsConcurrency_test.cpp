/*
 * Sends project documents and effects files through XMLUtils and checks what reaches the caller,
 * the manager's lists and the store. Parsing happens away from the test thread, and its result
 * waits on the main queue until the test runs that queue. A test therefore starts a parse, runs
 * the queue until a condition holds, and then checks. Store contents are read with SQL, separately
 * from the objects in the context, so that saved rows and open edits can be told apart. Tests that
 * fill the preset list clear it before they end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

#include "Effects/EffectEngine.h"
#include "Plendra/Writers/ReaderTestSupport.h"
#include "Scenes/WizardViewModel.h"
#include "Store/TessaroScene.h"
#include "Writers/ProjectImport.h"
#include "Writers/XMLGenerator.h"

using namespace Plendra;
using namespace WritersTest;

namespace {

// Text through the framework's background parse, answers on the main queue.
class XMLUtilsConcurrency : public ReaderTest {
protected:
    // What the completion callback reported. onMain tells whether it ran on the thread that called
    // parse(), and message stays empty on success.
    struct Answer {
        bool done = false, ok = false, onMain = false;
        std::optional<std::string> message;
    };
    void SetUp() override {
        ReaderTest::SetUp();
        files->createDirectoryIfNeeded(files->fyxLibraryPath);
        // Gives the "RGB" library a file on disk, so documents naming it can be imported. No such
        // file is written here for other libraries.
        writeFile(files->libraryFilePath("RGB"), "x");
    }
    // Turns the asynchronous import into a plain call: it starts the parse, runs the main queue
    // until the callback has answered and returns a copy of the answer. If the wait ends without
    // one, the expectation fails and done is still false.
    Answer parse(const std::string& text, const std::string& uid) {
        // Shared with the callback, which may still be held by the queue after this function has
        // given up waiting and returned.
        auto answer = std::make_shared<Answer>();
        auto main = std::this_thread::get_id();
        auto utils = std::make_shared<XMLUtils>(pm, files);
        utils->parseProject(text, 99, "From cloud", uid,
                            [answer, main](bool ok, const std::optional<std::string>& message) {
                                *answer = {true, ok, std::this_thread::get_id() == main, message};
                            });
        EXPECT_TRUE(queue.runUntil([&] { return answer->done; }));
        return *answer;
    }
    // Stores a project with one area and one fixture named "old", and lists it in the manager. It
    // is saved at once, so later changes to it count as open edits while the store keeps the old
    // values.
    TessaroProject* localProject(const std::string& uid) {
        auto* p = pm.context().insert<TessaroProject>();
        p->setOrbuid(uid);
        p->setName(std::string("Local"));
        auto* a = pm.context().insert<TessaroArea>();
        p->addAreasObject(a);
        auto* f = pm.context().insert<TessaroFixture>();
        f->setName(std::string("old"));
        a->addFixturesObject(f);
        // The list is filled by hand because inserting into the context does not touch it here.
        pm.tessaroProjects.push_back(p);
        EXPECT_TRUE(pm.saveContext());
        return p;
    }
    MainQueue queue;
};

// A 50 MB name is refused with its reason, unparsed.
TEST_F(XMLUtilsConcurrency, AnAttributeOverItsBoundIsRefusedUnparsed) {
    auto* local = localProject("U1");
    // A dump of the whole store, compared again after the refusal, shows a change in any table and
    // not just in the project's row.
    std::string before = StoreTest::dump(pm.storePath());
    auto big = parse(
        document(patch(rgbLibrary(), fixture("u", "NAME=\"" + std::string(50u << 20, 'n') + "\"")),
                 zone(zoneFixtures({"u"}))),
        "U1");
    EXPECT_FALSE(big.ok);
    EXPECT_TRUE(big.onMain);
    // The expected text is built from the limit itself, so it follows when the limit changes.
    EXPECT_EQ(big.message, "The project is too large: more than " +
                               std::to_string(ProjectDocumentLimits::attributeBytes) +
                               " bytes in one attribute");
    EXPECT_EQ(pm.tessaroProjects, std::vector<TessaroProject*>{local});
    EXPECT_EQ(StoreTest::dump(pm.storePath()), before);
}

// Runs a failing and then a successful import under the same uid. The first must leave the list,
// the context and the store as they were; the second must swap the local project for a new object.
TEST_F(XMLUtilsConcurrency, TheLocalProjectIsReplacedOnlyByAWholeImport) {
    auto* local = localProject("U1");
    std::string before = StoreTest::dump(pm.storePath());
    // The document names the library "Laser", for which SetUp writes no file, and the import fails
    // as a whole.
    auto bad =
        parse(document(patch(library({"Laser"}), fixture("u")), zone(zoneFixtures({"u"}))), "U1");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, "Error during parsing");
    EXPECT_TRUE(bad.onMain);
    EXPECT_EQ(pm.tessaroProjects, std::vector<TessaroProject*>{local});
    EXPECT_FALSE(local->isDeleted());
    // A failed import must leave no half-built objects behind as pending changes, or the next save
    // would store them.
    EXPECT_FALSE(pm.context().hasChanges());
    EXPECT_EQ(StoreTest::dump(pm.storePath()), before);

    auto good = parse(
        document(patch(rgbLibrary(), fixture("u", R"(NAME="new")")), zone(zoneFixtures({"u"}))),
        "U1");
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.message, std::nullopt);
    EXPECT_TRUE(good.onMain);
    // Still one project: the import takes the place of the one with the same uid and is not added
    // beside it.
    ASSERT_EQ(pm.tessaroProjects.size(), 1u);
    auto* imported = pm.tessaroProjects[0];
    // The old object is not refilled. A new one is listed and the old one is marked deleted, so
    // pointers to the local project must not be kept across an import.
    EXPECT_NE(imported, local);
    EXPECT_TRUE(local->isDeleted());
    EXPECT_TRUE(imported->isSynchronized());
    EXPECT_EQ(imported->name(), "From cloud");
    EXPECT_FALSE(pm.context().hasChanges());
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT name FROM TessaroFixture"), "new\n");
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT orbuid, isSynchronized FROM TessaroProject"),
              "U1|1\n");
}

// A download read in while a screen holds an edit it may still cancel, here of the project it
// replaces and of another: the import stores its own rows, and the edit stays the screen's.
TEST_F(XMLUtilsConcurrency, AnImportStoresNoEditStillOpen) {
    // Both projects are saved first. The three changes that follow stay unsaved: a new name for
    // U2, a new fixture name inside U1, and an extra area for U2.
    auto* local = localProject("U1");
    auto* other = localProject("U2");
    other->setName(std::string("Renamed"));
    local->areas().front()->fixtures().front()->setName(std::string("edited"));
    pm.context().insert<TessaroArea>()->setProject(other);
    auto good = parse(
        document(patch(rgbLibrary(), fixture("u", R"(NAME="new")")), zone(zoneFixtures({"u"}))),
        "U1");
    EXPECT_TRUE(good.ok);
    // Three queries in one string; their results come back one after the other, in this order.
    const char* rows =
        "SELECT name, orbuid FROM TessaroProject ORDER BY id; SELECT name FROM TessaroFixture; "
        "SELECT count(*) FROM TessaroArea";
    // U2 is still "Local", because its new name was not stored. The fixtures are U2's "old" and
    // the imported "new"; "edited" appears nowhere. Two areas remain, U2's own and the imported
    // one, as the extra area is not yet a row.
    EXPECT_EQ(StoreTest::sql(pm.storePath(), rows), "Local|U2\nFrom cloud|U1\nold\nnew\n2\n");
    // Cancelling the edits brings back U2's name and its single area. It must not bring back U1,
    // whose deletion belongs to the import and is already stored.
    pm.context().rollback();
    EXPECT_EQ(other->name(), "Local");
    EXPECT_EQ(other->areas().size(), 1u);
    EXPECT_TRUE(local->isDeleted());
    EXPECT_EQ(StoreTest::sql(pm.storePath(), rows), "Local|U2\nFrom cloud|U1\nold\nnew\n2\n");
}

TEST_F(XMLUtilsConcurrency, EveryFailureIsToldOnTheMainThread) {
    struct Case {
        std::string text, message;
    };
    // The first two cases are refused for their version, where a missing one is reported as "nil".
    // The others are a foreign root, a document cut off in the middle, an empty text and a root
    // without content, and they share one general message.
    for (const auto& c : std::vector<Case>{
             {document("", "", R"(VERSION="3")"), "Unknow project XML version : 3"},
             {document("", "", R"(TYPE="Tessaro")"), "Unknow project XML version : nil"},
             {"<SOMETHINGELSE VERSION=\"2\"/>", "Error during parsing"},
             {"<TOVFILE VERSION=\"2\"><PATCHES>", "Error during parsing"},
             {"", "Error during parsing"},
             {"<TOVFILE VERSION=\"2\"/>", "Error during parsing"},
         }) {
        auto answer = parse(c.text, "U");
        EXPECT_FALSE(answer.ok) << c.text;
        EXPECT_EQ(answer.message, c.message) << c.text;
        EXPECT_TRUE(answer.onMain) << c.text;
    }
    // Checked once after the loop, so anything left over from one of the six cases would show
    // here.
    EXPECT_TRUE(pm.tessaroProjects.empty());
    EXPECT_FALSE(pm.context().hasChanges());
}

// Scenes are sorted by creation date, so two equal dates would leave their order open. With 300
// scenes made in quick succession, dates taken from a coarse clock would collide.
TEST_F(XMLUtilsConcurrency, DatesOfCreationFollowTheDocumentStrictly) {
    std::string scenes = "<ORBTLSCENES>";
    for (int i = 0; i < 300; ++i)
        scenes +=
            "<S ORBTLNAME=\"" + std::to_string(i) +
            "\"><ORBTLTIMELINES><L><ORBTLEFFECT/></L><L><ORBTLEFFECT/></L></ORBTLTIMELINES></S>";
    scenes += "</ORBTLSCENES>";
    // The scenes go into the first zone. The two empty zones add areas, so that area dates can be
    // compared as well.
    auto answer = parse(document("", zone(scenes) + zone("") + zone("")), "D");
    ASSERT_TRUE(answer.ok);
    auto* p = pm.tessaroProjects.at(0);
    auto areas = areasOf(p);
    for (size_t i = 1; i < areas.size(); ++i)
        EXPECT_LT(*areas[i - 1]->dateCreated(), *areas[i]->dateCreated());
    auto scenesByDate = byDate(areas[0]->scenes());
    // Starting from 0 also requires the first scene's date to be above zero.
    double last = 0;
    for (size_t i = 0; i < scenesByDate.size(); ++i) {
        // Scenes are named by their place in the document, so sorting by date must give the names
        // 0 to 299 in order.
        EXPECT_EQ(scenesByDate[i]->name(), std::to_string(i));
        EXPECT_LT(last, *scenesByDate[i]->dateCreated());
        last = *scenesByDate[i]->dateCreated();
    }
}

TEST_F(XMLUtilsConcurrency, PresetsAreBuiltOnTheMainThreadOutsideTheStore) {
    std::string path = dir.file("tessaro_effects.xml");
    // Three presets, of which the second has no ORBTLSPEED. The first has two colours and a size,
    // so its parameters can be followed into the layer.
    writeFile(path, std::string(kXmlDeclaration) + R"(<ORBTLEFFECTS>
      <E ORBTLNAME="Warm chase" ORBTLTYPE="2" ORBTLDURATION="5000" ORBTLSTARTTIME="30" ORBTLFADEIN="20" ORBTLFADEOUT="10" ORBTLSPEED="50">
        <ORBTLPARAMS><P ORBTLNAME="Size" ORBTLVALUE="3"/><P ORBTLTYPE="4"><D ORBTLRED="255"/><D ORBTLBLUE="9"/></P></ORBTLPARAMS>
      </E>
      <E ORBTLTYPE="0" ORBTLDURATION="1" ORBTLSTARTTIME="0" ORBTLFADEIN="0" ORBTLFADEOUT="0"/>
      <E ORBTLTYPE="1" ORBTLDURATION="1000" ORBTLSTARTTIME="0" ORBTLFADEIN="0" ORBTLFADEOUT="0" ORBTLSPEED="5"/>
    </ORBTLEFFECTS>)");
    // Leaves the context without changes, so the hasChanges check at the end speaks for the
    // presets alone.
    ASSERT_TRUE(pm.saveContext());
    auto utils = std::make_shared<XMLUtils>(pm, files);
    utils->parseEffectsFile(std::make_shared<Tarnwick::File>(path));
    // The parse is done elsewhere; the list changes only when the main queue runs, and not
    // when the parse hands its result to it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits without running the queue, so that the moment between the end of the parse and the
    // delivery of its result can be observed. The deadline keeps a parse that posts nothing from
    // hanging the test.
    while (queue.pending() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(queue.pending(), 0u);
    EXPECT_TRUE(pm.tessaroPreProgrammedLayers.empty());
    ASSERT_TRUE(queue.runUntil([&] { return pm.tessaroPreProgrammedLayers.size() == 2; }));
    // The list may be full while work is still queued; this runs what is left, for at most 100 ms.
    queue.runUntil([&] { return queue.pending() == 0; }, std::chrono::milliseconds(100));
    auto* chase = pm.tessaroPreProgrammedLayers[0];
    EXPECT_EQ(chase->name(), "Warm chase");
    // A layer without a context is not part of the store, so saving cannot turn a preset into a
    // row.
    EXPECT_EQ(chase->context(), nullptr);
    EXPECT_EQ(chase->position(), 0);
    EXPECT_EQ(chase->startTime(), 3);
    // File times are divided by ten: the start 30 becomes 3, the duration 5000 becomes 500, and
    // the end is 3 + 500 = 503.
    EXPECT_EQ(chase->endTime(), 503);
    EXPECT_EQ(chase->size(), 3);
    ASSERT_EQ(chase->colorMixes().size(), 2u);
    for (auto* mix : chase->colorMixes()) EXPECT_EQ(mix->context(), nullptr);
    // Index 1 holds the third entry of the file, recognised by its speed of 5.
    EXPECT_EQ(pm.tessaroPreProgrammedLayers[1]->speedPercent(),
              5);  // the one without a speed is left out
    EXPECT_FALSE(pm.context().hasChanges());
    EXPECT_TRUE(pm.context().fetchAll<TessaroLayer>()->empty());
    pm.tessaroPreProgrammedLayers.clear();
}

// The presets come in while a screen may already hold an edit it can still cancel: their save,
// posted to the main queue, stores none of it.
TEST_F(XMLUtilsConcurrency, PresetsReadInStoreNoEditStillOpen) {
    std::string path = dir.file("tessaro_effects.xml");
    writeFile(path, std::string(kXmlDeclaration) + R"(<ORBTLEFFECTS>
      <E ORBTLTYPE="1" ORBTLDURATION="1000" ORBTLSTARTTIME="0" ORBTLFADEIN="0" ORBTLFADEOUT="0" ORBTLSPEED="5"/>
    </ORBTLEFFECTS>)");
    // localProject() has already saved the name "Local", so the new name exists in the context
    // alone.
    localProject("U1")->setName(std::string("Renamed"));
    auto utils = std::make_shared<XMLUtils>(pm, files);
    utils->parseEffectsFile(std::make_shared<Tarnwick::File>(path));
    ASSERT_TRUE(queue.runUntil([&] { return pm.tessaroPreProgrammedLayers.size() == 1; }));
    // A second wait is needed because the list can be filled before the posted save has run.
    // Checking the store earlier would prove nothing about that save.
    ASSERT_TRUE(queue.runUntil([&] { return queue.pending() == 0; }));
    // The new name must still be pending: neither stored by the presets' save nor thrown away by
    // it.
    EXPECT_TRUE(pm.context().hasChanges());
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT name FROM TessaroProject"), "Local\n");
    pm.tessaroPreProgrammedLayers.clear();
}

// An effects file over the reader's bound is refused from its size: no byte of it is read.
TEST_F(XMLUtilsConcurrency, AnEffectsFileOverTheBoundIsRefusedFromItsSize) {
    std::string path = dir.file("tessaro_effects.xml");
    writeFile(path, "");
    // Growing the empty file gives it a size one byte over the bound, 67,108,865 bytes, without
    // writing that much content from the test.
    std::filesystem::resize_file(path, Tarnwick::XmlReadLimits{}.documentBytes + 1);
    // parseEffectsFile takes no callback, so the refusal is looked for on standard output.
    // Capturing has to begin before the parse starts.
    testing::internal::CaptureStdout();
    std::make_shared<XMLUtils>(pm, files)->parseEffectsFile(std::make_shared<Tarnwick::File>(path));
    queue.runUntil([&] { return queue.pending() == 0; }, std::chrono::milliseconds(100));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The effects file is too large: more than 67108864 bytes\n");
    EXPECT_TRUE(pm.tessaroPreProgrammedLayers.empty());
}

// Checks the effects file in the source tree itself, then carries its first preset through the
// wizard to a scene.
TEST_F(XMLUtilsConcurrency, TheShippedPresetsOfferEveryEffectTypeToTheWizard) {
    const std::string path =
        std::string(QOR_SOURCE_DIR) + "/Plendra/Shell/Resources/tessaro_effects.xml";
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    std::make_shared<XMLUtils>(pm, files)->parseEffectsFile(std::make_shared<Tarnwick::File>(path));
    ASSERT_TRUE(queue.runUntil([&] { return !pm.tessaroPreProgrammedLayers.empty(); }));
    queue.runUntil([&] { return queue.pending() == 0; }, std::chrono::milliseconds(100));
    const auto& presets = pm.tessaroPreProgrammedLayers;
    std::set<int64_t> types;
    std::set<std::string> names;
    for (auto* l : presets) {
        types.insert(l->type());
        ASSERT_TRUE(l->name());
        EXPECT_FALSE(l->name()->empty());
        // insert() reports false for a name seen before. Names have to differ because a generated
        // scene is called after its preset.
        EXPECT_TRUE(names.insert(*l->name()).second) << *l->name();
        EXPECT_FALSE(l->colorMixes().empty()) << *l->name();
        EXPECT_GT(l->endTime(), l->startTime()) << *l->name();
    }
    // Types run from 0 to 14, and a type without a preset could not be offered in the wizard.
    for (int64_t t = 0; t < 15; ++t) EXPECT_TRUE(types.count(t)) << "no preset of type " << t;

    // The wizard offers them, and a pick becomes a scene of the preset's name.
    pm.createProject("Hall");
    EffectEngine engine{pm};
    // The wizard is built on the same manager the parse has filled, so its cells come from the
    // file's presets in file order.
    WizardViewModel wizard(pm, engine);
    wizard.reloadWizardData();
    ASSERT_EQ(wizard.preProgrammedLayersCellViewModels.size(), presets.size());
    EXPECT_EQ(wizard.preProgrammedLayersCellViewModels[0].name, *presets[0]->name());
    EXPECT_FALSE(wizard.preProgrammedLayersCellViewModels[0].colors.empty());
    ASSERT_TRUE(wizard.selectLayer(0, false));
    wizard.generateScenes();
    std::vector<std::string> sceneNames;
    for (auto* scene : pm.scenesOfArea(0)) sceneNames.push_back(scene->name().value_or(""));
    // A project starts with a scene of its own in the area, so the generated one is looked for at
    // the end.
    EXPECT_EQ(sceneNames.back(), *presets[0]->name());
    pm.tessaroPreProgrammedLayers.clear();
}

TEST_F(XMLUtilsConcurrency, ATooLargeDocumentIsRefusedWithTheLimitItPassed) {
    std::string scenes;
    // The loop includes the limit itself, so it writes 8192 + 1 = 8193 scenes, the smallest number
    // that is refused.
    for (size_t i = 0; i <= ProjectDocumentLimits::scenes; ++i) scenes += "<S/>";
    auto answer = parse(document("", zone("<ORBTLSCENES>" + scenes + "</ORBTLSCENES>")), "U9");
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.message, "The project is too large: more than 8192 scenes");
    EXPECT_TRUE(pm.tessaroProjects.empty());
}

// The list holds plain pointers while the presets are kept elsewhere, so the test compares the
// list with the number of presets retained behind it.
TEST_F(XMLUtilsConcurrency, PresetsDroppedFromTheListAreFreedAndTheListIsCapped) {
    const std::string preset =
        R"(<E ORBTLTYPE="1" ORBTLDURATION="10" ORBTLSTARTTIME="0" ORBTLFADEIN="0" )"
        R"(ORBTLFADEOUT="0" ORBTLSPEED="5"><ORBTLPARAMS><P ORBTLTYPE="4"><D/><D/></P>)"
        R"(</ORBTLPARAMS></E>)";
    // Writes a file with the given number of equal presets, reads it in and waits until the list
    // has the size it should reach.
    auto readFile = [&](size_t presets) {
        std::string text = std::string(kXmlDeclaration) + "<ORBTLEFFECTS>";
        for (size_t i = 0; i < presets; ++i) text += preset;
        std::string path = dir.file("tessaro_effects.xml");
        writeFile(path, text + "</ORBTLEFFECTS>");
        const size_t before = pm.tessaroPreProgrammedLayers.size();
        std::make_shared<XMLUtils>(pm, files)->parseEffectsFile(
            std::make_shared<Tarnwick::File>(path));
        // A read appends to what is listed and stops at the cap. From an empty list, 3 presets
        // give 3; from 3, a file of kMaxPresets gives kMaxPresets and not 3 more.
        const size_t expected = std::min(before + presets, XMLUtils::kMaxPresets);
        EXPECT_TRUE(
            queue.runUntil([&] { return pm.tessaroPreProgrammedLayers.size() == expected; }));
        queue.runUntil([&] { return queue.pending() == 0; }, std::chrono::milliseconds(100));
    };
    // Read, dropped, read again: only the second read's presets are kept.
    for (int round = 0; round < 3; ++round) {
        // Clearing the list drops only the pointers. Three rounds of 3 presets must still leave 3
        // retained, not 6 or 9.
        pm.tessaroPreProgrammedLayers.clear();
        readFile(3);
        EXPECT_EQ(XMLUtils::retainedPresetCount(pm), 3u);
    }
    EXPECT_EQ(pm.tessaroPreProgrammedLayers[2]->colorMixes().size(), 2u);
    // Appended reads stop at the cap, the layers already listed kept.
    TessaroLayer* first = pm.tessaroPreProgrammedLayers[0];
    // Together with the 3 already listed this file goes over the cap, so its last 3 presets find
    // no place.
    readFile(XMLUtils::kMaxPresets);
    readFile(5);
    EXPECT_EQ(pm.tessaroPreProgrammedLayers.size(), XMLUtils::kMaxPresets);
    // The same pointer at index 0 shows that the cap turns away newcomers and does not push out
    // older layers, which may be in use.
    EXPECT_EQ(pm.tessaroPreProgrammedLayers[0], first);
    EXPECT_EQ(XMLUtils::retainedPresetCount(pm), XMLUtils::kMaxPresets);
    pm.tessaroPreProgrammedLayers.clear();
    // With the list empty the count is 0 at once, without another file being read.
    EXPECT_EQ(XMLUtils::retainedPresetCount(pm), 0u);
    EXPECT_FALSE(pm.context().hasChanges());
}

}  // namespace
