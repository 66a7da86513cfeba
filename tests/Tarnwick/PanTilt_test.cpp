/*
 * Checks calibrations, pan/tilt heads and rollers, from the numbers they work out to the channel
 * bytes and XML they give. The Calibration test needs no fixture: it edits the limitation
 * rectangle, parses small elements and looks at the corners. The others build a fixture from
 * library XML, call a controller or the default manager of its kind, and read the channels through
 * value. Where the point is whether anything was sent, they empty the recorder before the call and
 * look at it afterwards.
 */
#include <gtest/gtest.h>

#include "FixtureTestSupport.h"
#include "Tarnwick/Calibration.h"
#include "Tarnwick/PanTiltController.h"
#include "Tarnwick/PanTiltManager.h"
#include "Tarnwick/RollerController.h"
#include "Tarnwick/RollerManager.h"

using namespace Tarnwick;
using namespace TarnwickTest;
using CT = ControllerType;

namespace {

const std::string MSB = "FYXCHANNELMSB=\"1\"", LSB = "FYXCHANNELLSB=\"1\"";

// The pugi nodes are only handles into their document, so it is made on the heap and passed on as
// a shared pointer. EXPECT is used because a fatal ASSERT can't stand in a function that returns a
// value.
XmlElement element(const std::string& xml) {
    auto document = std::make_shared<pugi::xml_document>();
    EXPECT_TRUE(document->load_string(xml.c_str()));
    return XmlElement::root(document);
}

// Here inverted comes before effect, and rotation(30, 40, false, true) is an effect preset.
// Inverted is written as a minimum of 1 above a maximum of 0. The default type 36 is a rotation;
// the tests pass 40 for the rotation-off preset, whose dflt is the byte a stop sends.
std::string rotation(int start, int end, bool inverted = false, bool effect = false, int type = 36,
                     int dflt = 0) {
    return "<FYXPRESET FYXPRESETTYPE=\"" + std::to_string(type) + "\" FYXPRESETDMXSTART=\"" +
           std::to_string(start) + "\" FYXPRESETDMXEND=\"" + std::to_string(end) +
           "\" FYXPRESETPARAMMIN=\"" + (inverted ? "1" : "0") +
           "\" FYXPRESETPARAMMAX=\"0\" FYXPRESETEFFECTTYPE=\"" + (effect ? "1" : "0") +
           "\" FYXPRESETDMXDEFAULT=\"" + std::to_string(dflt) + "\"/>";
}

int64_t value(const Fixture::Ref& fixture, size_t channel) {
    return fixture->getListChannel()[channel]->getValue();
}

}  // namespace

TEST(Calibration, CornersMapTheFullScaleAndWriteAsIntegers) {
    Calibration calibration;
    EXPECT_EQ(calibration.createJdomElement().attributes(),
              (std::map<std::string, std::string>{
                  {"LEFT", "0"}, {"TOP", "0"}, {"RIGHT", "65025"}, {"BOTTOM", "65025"}}));
    EXPECT_EQ(calibration.getAdjustedCenter({65025, 0}), (VRBPoint{65025, 0}));
    // The left and top edges belong to the rectangle, but the far corner does not.
    EXPECT_TRUE(calibration.getLimitation().contains({0, 0}));
    EXPECT_FALSE(calibration.getLimitation().contains({65025, 65025}));

    // This is a reference to the calibration's own rectangle, so each change made through it shows
    // in the calls on calibration below.
    auto& rect = calibration.getLimitation();
    // The first corner now lies beyond the second on both axes. Input 0 still goes to point1 and
    // 65025 to point2, so pan runs down from 1000 to 0 and tilt from 2000 to 500. Whether a point
    // is inside doesn't depend on which corner is the larger.
    rect.point1 = {1000, 2000};
    rect.point2 = {0, 500};
    EXPECT_TRUE(calibration.panIsInversed());
    EXPECT_TRUE(calibration.tiltIsInversed());
    EXPECT_EQ(calibration.getAdjustedCenter({65025, 65025}), (VRBPoint{0, 500}));
    EXPECT_EQ(calibration.getAdjustedCenter({0, 0}), (VRBPoint{1000, 2000}));
    EXPECT_EQ(calibration.getMAdjustedCenter(), (VRBPoint{1000, 2000}));
    EXPECT_TRUE(rect.contains({500, 1000}));

    // The rectangle keeps the fractions and only the written text drops them, toward zero: -3.5
    // becomes -3, where rounding down would give -4.
    rect.setLeft(12.7);
    rect.setTop(-3.5);
    auto written = calibration.createJdomElement().attributes();
    EXPECT_EQ(written["LEFT"], "12");
    EXPECT_EQ(written["TOP"], "-3");

    Calibration read;
    read.parseJdomElement(element("<CALIBRATION RIGHT=\"300\"/>"));
    EXPECT_EQ(read.getLimitation().getRight(), 300);
    EXPECT_EQ(read.getLimitation().getLeft(), 0);
    // This parses into the same object again: the unreadable RIGHT keeps the 300 read before and
    // doesn't go back to 65025, while LEFT takes a negative fraction.
    read.parseJdomElement(element("<CALIBRATION RIGHT=\"abc\" LEFT=\"-1.5\"/>"));
    EXPECT_EQ(read.getLimitation().getRight(), 300);
    EXPECT_EQ(read.getLimitation().getLeft(), -1.5);
    // Plain decimal numbers only: anything else leaves the corner at its default.
    struct Case {
        const char* text;
        double right;
    };
    const Case cases[] = {{"+7.25", 7.25}, {"-.5", -0.5}, {"1e3", 65025}, {"0x10", 65025},
                          {" 5", 65025},   {"5 ", 65025}, {"inf", 65025}, {"", 65025}};
    for (const auto& c : cases) {
        // A new object for each text, so that a refused one shows as 65025 and not as the value of
        // the case before.
        Calibration fresh;
        fresh.parseJdomElement(element(std::string("<CALIBRATION RIGHT=\"") + c.text + "\"/>"));
        EXPECT_EQ(fresh.getLimitation().getRight(), c.right) << c.text;
    }

    Calibration copy;
    copy.copy(calibration);
    // Moves the original after copying; the copy must keep 12.7, so the two don't share a
    // rectangle.
    rect.offset(1, 1);
    EXPECT_EQ(copy.getLimitation().getLeft(), 12.7);
    EXPECT_EQ(rect.getLeft(), 13.7);
}

using PanTilt = FixtureTest;

TEST_F(PanTilt, PanAndTiltTakeTheirBytes) {
    auto fixture = make("head", library({{channel(1, "Pan", "", MSB),
                                          channel(1, "PanFine", "", LSB), channel(2, "Tilt")}}));
    auto heads = fixture->getControllers<PanTiltController>(CT::CONTROLLER_PAN_TILT_CHANNELS());
    ASSERT_EQ(heads.size(), 1u);
    auto head = heads[0];
    struct Case {
        int64_t pan, tilt, coarse, fine, tiltByte;
    };
    // Pan is split into its two bytes with no scaling, and tilt, having one channel, gets its high
    // byte only. Of 0x12345 just the low 16 bits count, which gives 0x23 and 0x45.
    const Case cases[] = {{0x1234, 0xABCD, 0x12, 0x34, 0xAB}, {0x12345, 0, 0x23, 0x45, 0}};
    for (const auto& c : cases) {
        head->setPanTilt(c.pan, c.tilt, true);
        EXPECT_EQ(value(fixture, 0), c.coarse);
        EXPECT_EQ(value(fixture, 1), c.fine);
        EXPECT_EQ(value(fixture, 2), c.tiltByte);
    }
    // Empties the recorder, so the next look shows that a call with false as its last argument
    // sends nothing.
    recorder->take();
    head->setPanTilt(1, 2, false);
    EXPECT_TRUE(recorder->take().empty());
    head->setRoller(0x5000, true);
    head->setRollerPan(0x5000, true);
    EXPECT_TRUE(recorder->take().empty());  // nothing at all on a plain head
    auto manager =
        GenericManager::getDefaultManager<PanTiltManager>(ManagerType::MANAGER_PAN_TILT_CHANNELS);
    ASSERT_TRUE(manager);
    manager->setPanTilt(0xFF00, 0x0100, true);
    EXPECT_EQ(value(fixture, 0), 0xFF);
    EXPECT_EQ(value(fixture, 2), 1);
}

TEST_F(PanTilt, CalibrationsTravelInTheFixtureElement) {
    // The third channel belongs to beam 2, so the fixture gets two pan/tilt controllers, one
    // without a beam and one for that beam.
    auto fixture = make(
        "head", library({{channel(1, "Pan"), channel(2, "Tilt"), channel(1, "P2", beams({2}))}}));
    auto heads = fixture->getControllers<PanTiltController>(CT::CONTROLLER_PAN_TILT_CHANNELS());
    ASSERT_EQ(heads.size(), 2u);
    heads[0]->getCalibration()->getLimitation().setRight(100);
    // The first result is dropped on purpose: writing twice must still give one CALIBRATION per
    // controller and not add to the earlier ones.
    fixture->createJdomElement();
    auto written = fixture->createJdomElement();
    std::vector<std::string> beamsWritten;
    for (auto child : written.node.children("CALIBRATION"))
        beamsWritten.push_back(child.attribute("FYXBEAMINDEX").value());
    // The controller without a beam is written with the index -1.
    EXPECT_EQ(beamsWritten, (std::vector<std::string>{"-1", "2"}));
    EXPECT_EQ(std::string(written.node.child("CALIBRATION").attribute("RIGHT").value()), "100");

    auto copy = Fixture::createFixture(fixture->getFYXLibrary());
    // An element without a beam index goes to the controller without a beam, and index 2 to the
    // second one. No controller has beam 5, so its TOP of 1 must not turn up in the first.
    copy->parseJdomElement(
        element("<FIXTURE FYXMODEINDEX=\"0\"><CALIBRATION LEFT=\"7\"/>"
                "<CALIBRATION FYXBEAMINDEX=\"2\" TOP=\"9\"/><CALIBRATION FYXBEAMINDEX=\"5\" "
                "TOP=\"1\"/></FIXTURE>"));
    auto copied = copy->getControllers<PanTiltController>(CT::CONTROLLER_PAN_TILT_CHANNELS());
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0]->getCalibration()->getLimitation().getLeft(), 7);
    EXPECT_EQ(copied[1]->getCalibration()->getLimitation().getTop(), 9);
    EXPECT_EQ(copied[0]->getCalibration()->getLimitation().getTop(), 0);
}

TEST_F(PanTilt, RollerRotationsPositionsAndStops) {
    auto fixture =
        make("roller", library({{channel(3, "Rot",
                                         presets(rotation(10, 20) + rotation(30, 40, false, true) +
                                                 rotation(0, 9, false, false, 40, 4))),
                                 channel(3, "Rot", presets(rotation(10, 20, true))),
                                 channel(4, "Y", "", MSB), channel(4, "YFine", "", LSB)}}));
    auto rollers = fixture->getControllers<RollerController>(CT::CONTROLLER_ROLLER_CHANNELS());
    ASSERT_EQ(rollers.size(), 1u);
    auto roller = rollers[0];
    // With bounds 0 to 10 and presets ten steps wide, one unit of speed moves the byte by one,
    // which keeps the sums below easy to follow.
    roller->setMinValue(0);
    roller->setMaxValue(10);
    auto bindings = roller->getListPreset();
    ASSERT_EQ(bindings.size(), 3u);  // the rotation-off preset made a controller of its own kind
    struct Case {
        size_t binding;
        int64_t v, expected;
    };
    // The high byte is raised by one before mapping: 0x0100 counts as 2 and gives 10 + 2 = 12, or
    // 20 - 2 = 18 on the inverted preset. 0x0900 counts as 10 and reaches the end, 20.
    const Case cases[] = {{0, 0x0100, 12}, {2, 0x0100, 18}, {0, 0x0900, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(roller->calculateValueRotation(bindings[c.binding], c.v), c.expected)
            << c.binding;
    roller->setRoller(0x0100, true);
    EXPECT_EQ(value(fixture, 0), 12);  // the effect preset is passed over, one binding per channel
    EXPECT_EQ(roller->getValueController(), 0x0100);
    roller->setRollerPan(0x1234, true);
    EXPECT_EQ(value(fixture, 2), 0x12);
    EXPECT_EQ(value(fixture, 3), 0x34);
    // The byte is written without the preset's range: the high byte 5 becomes 6, where
    // calculateValueRotation would give 16.
    roller->setValue(bindings[0], 0x0500, true);  // both channels named "Rot"
    EXPECT_EQ(value(fixture, 0), 6);
    EXPECT_EQ(value(fixture, 1), 6);
    // Sends the default of the type 40 preset, 4, though that preset is not among this
    // controller's bindings.
    roller->noRotation();
    EXPECT_EQ(value(fixture, 0), 4);
    recorder->take();
    auto manager =
        GenericManager::getDefaultManager<RollerManager>(ManagerType::MANAGER_ROLLER_CHANNELS);
    ASSERT_TRUE(manager);
    manager->setRoller(0x0100, false);
    EXPECT_TRUE(recorder->take().empty());
    manager->noRotation();
    EXPECT_FALSE(recorder->take().empty());

    // Without rotation presets only the value is kept.
    auto plain = make("plainRoller", library({{channel(3, "X")}}));
    auto plainRoller = plain->getControllers<RollerController>(CT::CONTROLLER_ROLLER_CHANNELS())[0];
    plainRoller->setRoller(0x4000, true);
    EXPECT_EQ(plainRoller->getValueController(), 0x4000);
    EXPECT_EQ(value(plain, 0), 0);
}

TEST_F(PanTilt, RollerLsbMappingAndStopOfAnotherKind) {
    auto fixture = make("r", library({{channel(3, "Fine", presets(rotation(10, 20)), LSB)}}));
    auto roller = fixture->getControllers<RollerController>(CT::CONTROLLER_ROLLER_CHANNELS())[0];
    roller->setMinValue(0);
    roller->setMaxValue(10);
    // On a fine channel the low byte counts, lowered by one: 5 becomes 4, and 10 + 4 = 14.
    EXPECT_EQ(roller->calculateValueRotation(roller->getListPreset()[0], 0x0005), 14);
    // Changes the type after building, so that noRotation runs on a controller that is no longer
    // of the roller kind.
    roller->setType(CT::CONTROLLER_PAN_TILT_CHANNELS());
    recorder->take();
    roller->noRotation(true);
    EXPECT_FALSE(recorder->take().empty());  // pushed, nothing changed
    EXPECT_EQ(value(fixture, 0), 0);
}
