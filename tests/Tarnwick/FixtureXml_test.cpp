/*
 * Exercises how fixtures and groups are written to XML elements and read back. Fixtures made
 * through the test base enter process-wide lists, and the elements they write are compared as
 * attribute maps or child names. In the other direction a snippet is parsed, its root handed to a
 * fixture or group, and the getters show what was taken. A group looks its children up among
 * registered fixtures, so those have to be made before the group is read.
 */
#include <gtest/gtest.h>

#include "FixtureTestSupport.h"
#include "Tarnwick/PanTiltController.h"

using namespace Tarnwick;
using namespace TarnwickTest;

namespace {

std::map<std::string, std::string> attributes(const XmlElement& element) {
    return element.attributes();
}

// pugixml nodes are handles into their document, which is why it lives in a shared pointer passed
// on with the root rather than in a local object that dies on return.
XmlElement element(const std::string& xml) {
    auto document = std::make_shared<pugi::xml_document>();
    EXPECT_TRUE(document->load_string(xml.c_str()));
    return XmlElement::root(document);
}

}  // namespace

using FixtureElement = FixtureTest;

TEST_F(FixtureElement, WritesIdentityAndPatchIntoOneElement) {
    auto lib = library({{channel(25, "R")}, {channel(25, "R")}, {channel(7, "D")}});
    // These take places 0 to 2, so Wash is written with INDEX 3; its FYXMODEINDEX 2 is the last of
    // the library's three modes.
    for (int i = 0; i < 3; ++i) make("other", lib);
    auto wash = make("Wash", lib, 1, 16, 2);
    wash->setBrand("B");
    auto first = wash->createJdomElement();
    EXPECT_EQ(std::string(first.node.name()), "FIXTURE");
    EXPECT_EQ(attributes(first), (std::map<std::string, std::string>{{"BRAND", "B"},
                                                                     {"NAME", "Wash"},
                                                                     {"ADDRESS", "16"},
                                                                     {"UNIVERS", "1"},
                                                                     {"INDEX", "3"},
                                                                     {"FYXMODEINDEX", "2"}}));
    EXPECT_FALSE(first.node.first_child());
    auto second = wash->createJdomElement();
    EXPECT_EQ(second.node, first.node);  // the same element, rewritten
    wash->deleteFixture();
    EXPECT_EQ(attributes(wash->createJdomElement())["INDEX"], "0");
}

TEST_F(FixtureElement, ReadsNumbersStrictlyAndKeepsWhatItDoesNotKnow) {
    auto lib = library({{channel(25, "R")}, {channel(25, "R"), channel(8, "Gobo")}});
    struct Case {
        const char* address;
        int64_t expected;
    };
    // The whole text must be an optional sign and digits that fit in 64 bits; a space, a decimal
    // point, a trailing letter, no text or a twenty-digit number gives 0. The smallest 64-bit
    // value still passes.
    const Case cases[] = {{"12", 12},
                          {"+12", 12},
                          {"-3", -3},
                          {" 12", 0},
                          {"12.0", 0},
                          {"12a", 0},
                          {"", 0},
                          {"99999999999999999999", 0},
                          {"-9223372036854775808", INT64_MIN}};
    for (const auto& c : cases) {
        auto fixture = Fixture::createFixture(lib);
        fixture->parseJdomElement(element(std::string("<FIXTURE ADDRESS=\"") + c.address + "\"/>"));
        EXPECT_EQ(fixture->getAddress(), c.expected) << c.address;
    }
    auto fixture = Fixture::createFixture(lib);
    fixture->parseJdomElement(
        element("<FIXTURE NAME=\"N\" BRAND=\"Br\" UNIVERS=\"1\" FYXMODEINDEX=\"1\" "
                "EXTRA=\"x\"><NOTE/></FIXTURE>"));
    EXPECT_EQ(fixture->getName(), "N");
    EXPECT_EQ(fixture->getBrand(), "Br");
    EXPECT_EQ(fixture->getUniverse(), 1);
    EXPECT_EQ(fixture->getFyxMode(), 1);
    // Only mode 1 has the Gobo channel, so a count of one shows that reading FYXMODEINDEX built
    // that mode's channels and didn't just store the number.
    EXPECT_EQ(fixture->getGoboChannelList().size(), 1u);
    auto written = fixture->createJdomElement();
    EXPECT_EQ(attributes(written)["EXTRA"], "x");
    EXPECT_TRUE(written.node.child("NOTE"));
    // A mode the library lacks, or no mode at all, keeps what the fixture has.
    fixture->parseJdomElement(element("<FIXTURE FYXMODEINDEX=\"7\"/>"));
    EXPECT_EQ(fixture->getFyxMode(), 1);
    EXPECT_EQ(fixture->getListChannel().size(), 2u);
    auto bare = Fixture::createFixture(lib);
    bare->parseJdomElement(element("<FIXTURE NAME=\"bare\"/>"));
    // Mode 0 here is just the reported number: without FYXMODEINDEX no mode was built, so there
    // are no channels or controllers, though the library's mode 0 has a channel.
    EXPECT_EQ(bare->getFyxMode(), 0);
    EXPECT_TRUE(bare->getListChannel().empty());
    EXPECT_TRUE(bare->getControllers().empty());
}

TEST_F(FixtureElement, ALowerIndexMovesTheFixtureForward) {
    auto lib = rgb();
    make("A", lib), make("B", lib);
    auto c = make("C", lib);
    // -1 sorts before A's 0, so C jumps from third to first, and its element is then written with
    // 0, not with the -1 that was read.
    c->parseJdomElement(element("<FIXTURE INDEX=\"-1\"/>"));
    EXPECT_EQ(Fixture::getFixtures()[0], c);
    EXPECT_EQ(attributes(c->createJdomElement())["INDEX"], "0");
}

using Groups = FixtureTest;

TEST_F(Groups, MembershipManagersAndTheProcessList) {
    auto lib = library({{channel(25, "R"), channel(7, "D")}});
    auto a = make("A", lib), b = make("B", lib);
    auto group = FixtureGroup::create("Front");
    EXPECT_EQ(group->createJdomElement().xmlString(), "<GROUP NAME=\"Front\"/>");
    EXPECT_TRUE(FixtureGroup::getListGroup().empty());
    group->addFixture(a);
    group->addFixture(b);
    // The second add of a leaves the group's members as they were, yet a's own group list gets
    // another entry, hence the 2 below; a single removal later clears both.
    group->addFixture(a);
    EXPECT_EQ(group->getFixtures(), (std::vector<Fixture::Ref>{a, b}));
    EXPECT_EQ(FixtureGroup::getListGroup(), (std::vector<FixtureGroup::Ref>{group}));
    EXPECT_EQ(a->getGroupList().size(), 2u);
    std::vector<ManagerType> kinds;
    for (const auto& [kind, manager] : group->getManagers()) kinds.push_back(kind);
    EXPECT_EQ(kinds, (std::vector<ManagerType>{ManagerType::MANAGER_COLOR_CHANNELS,
                                               ManagerType::MANAGER_DIMMER_CHANNELS,
                                               ManagerType::MANAGER_SHUTTER_CHANNELS}));
    auto written = group->createJdomElement();
    std::vector<std::string> children;
    for (auto child : written.node.children()) children.push_back(child.attribute("NAME").value());
    EXPECT_EQ(children, (std::vector<std::string>{"A", "B"}));

    group->removeFixture(a);
    EXPECT_TRUE(a->getGroupList().empty());
    auto colors = GenericManager::getDefaultManager(ManagerType::MANAGER_COLOR_CHANNELS);
    EXPECT_EQ(colors->getControllers().size(), 1u);  // A's left the shared manager
    group->removeFixture(b);
    EXPECT_TRUE(FixtureGroup::getListGroup().empty());
    EXPECT_EQ(group->getManagers().size(), 3u);
    // List order follows when a group gets its first member, not when it was created: Other is
    // filled first and so comes before the older Front.
    auto other = FixtureGroup::create("Other");
    other->addFixture(b);
    group->addFixture(b);
    EXPECT_EQ(FixtureGroup::getListGroup(), (std::vector<FixtureGroup::Ref>{other, group}));
    // Deleting a fixture takes it out of its groups.
    b->deleteFixture();
    EXPECT_TRUE(group->getFixtures().empty());
    EXPECT_TRUE(FixtureGroup::getListGroup().empty());
}

TEST_F(Groups, ReadingFindsRegisteredFixturesByNameAddressAndUniverse) {
    auto lib = rgb();
    auto a = make("A", lib, 0, 12), twin = make("A", lib, 0, 12);
    make("A", lib, 1, 12);
    struct Case {
        const char* child;
        size_t members;
    };
    // Two registered fixtures share name, address 12 and universe 0, so the first child finds
    // both, while the third A, in universe 1, stays out. The others fail on one point each:
    // universe, unreadable or absent address, or element name.
    const Case cases[] = {
        {"<FIXTURE NAME=\"A\" ADDRESS=\"12\" UNIVERS=\"0\"/>", 2},
        {"<FIXTURE NAME=\"A\" ADDRESS=\"12\" UNIVERS=\"2\"/>", 0},
        {"<FIXTURE NAME=\"A\" ADDRESS=\"12a\" UNIVERS=\"0\"/>", 0},
        {"<FIXTURE NAME=\"A\" ADDRESS=\"\" UNIVERS=\"0\"/>", 0},
        {"<FIXTURE NAME=\"A\" UNIVERS=\"0\"/>", 0},
        {"<OTHER NAME=\"A\" ADDRESS=\"12\" UNIVERS=\"0\"/>", 0},
    };
    for (const auto& c : cases) {
        auto group = FixtureGroup::create();
        group->parseJdomElement(element(std::string("<GROUP NAME=\"G\">") + c.child + "</GROUP>"));
        EXPECT_EQ(group->getName(), "G");
        EXPECT_EQ(group->getFixtures().size(), c.members) << c.child;
        EXPECT_EQ(FixtureGroup::getListGroup().size(), c.members ? 1u : 0u) << c.child;
        FixtureGroup::deleteAll();
    }
    // Written and read back into a new group: same name and members.
    auto group = FixtureGroup::create("Round");
    group->addFixture(a);
    // Only a was added, but the copy also gets twin: members are found by name, address and
    // universe, which the two share.
    auto copy = FixtureGroup::create();
    copy->parseJdomElement(group->createJdomElement());
    EXPECT_EQ(copy->getName(), "Round");
    EXPECT_EQ(copy->getFixtures(), (std::vector<Fixture::Ref>{a, twin}));
}
