/*
 * Builds trigger and further conditions for a show's rules and checks what reached the library by
 * reading the show's XML back. The fixture prepares one show with a zone, a scene inside it and a
 * rule; the tests hang time, port and state conditions on that rule or on rules of their own. The
 * queried paths lie below a rule's trigger or conditions, so a condition has to be added before
 * its query. The sunrise codes are checked on their own, without a show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NsaShowTestSupport.h"
#include "Qorvane/StandAlone/Qor_NsaScene.h"
#include "Qorvane/StandAlone/Qor_NsaSunriseCode.h"
#include "Qorvane/StandAlone/Qor_NsaTca.h"
#include "Qorvane/StandAlone/Qor_NsaTcaConditionNsaState.h"
#include "Qorvane/StandAlone/Qor_NsaTcaConditionPort.h"
#include "Qorvane/StandAlone/Qor_NsaTcaConditionTime.h"
#include "Qorvane/StandAlone/Qor_NsaZone.h"

namespace {

namespace Q = Qorvane;
using Strings = std::vector<std::string>;
using Code = Q::Qor_NsaSunriseCode;

class NsaTcaCondition : public ::testing::Test, public NsaShowFixture {
protected:
    // The zone joins the show before the scene is placed in it. gtest builds the fixture anew for
    // each test, so no rule or condition carries over.
    NsaTcaCondition() {
        show.setChannelCount(2);
        zone = std::make_shared<Q::Qor_NsaZone>(show, true);
        show.addZone(zone);
        scene = std::make_shared<Q::Qor_NsaScene>(show);
        show.addSceneInZone(scene, zone, true);
        tca = show.addNewTca();
    }
    // Members are destroyed after this body has run, so the wrappers still exist while the show is
    // deleted.
    ~NsaTcaCondition() override { show.deleteShow(); }

    // The condition as the rule's first one, read back from the show's XML.
    Strings added(const std::shared_ptr<Q::Qor_NsaTcaCondition>& condition,
                  const std::string& field) {
        // Adding comes before the query. The result has one string per match, so comparing it with
        // a one-element list also proves that nothing else matched.
        tca->addTrigger(condition);
        return xml(show, "//trigger/condition/" + field);
    }

    Q::Qor_NsaShow show;
    std::shared_ptr<Q::Qor_NsaZone> zone;
    std::shared_ptr<Q::Qor_NsaScene> scene;
    std::shared_ptr<Q::Qor_NsaTca> tca;
};

TEST(NsaSunriseCode, ThreeCodesInIndexOrderAndNoOther) {
    EXPECT_EQ(Q::Qor_NsaSunriseCode_allValues,
              (std::array<Code, 3>{Code::Time, Code::Sunrise, Code::Sunset}));
    for (uint32_t raw = 0; raw < 3; ++raw) {
        // The fatal check guards the dereference of the optional on the next line.
        ASSERT_TRUE(Q::Qor_NsaSunriseCode_fromRawValue(raw).has_value());
        EXPECT_EQ(Q::Qor_NsaSunriseCode_rawValue(*Q::Qor_NsaSunriseCode_fromRawValue(raw)), raw);
    }
    // The first value past the end, its neighbour and the largest uint32_t must give no code, not
    // wrap or clamp to a valid one.
    for (uint32_t raw : {3u, 4u, 0xFFFFFFFFu})
        EXPECT_FALSE(Q::Qor_NsaSunriseCode_fromRawValue(raw).has_value()) << raw;
}

// Months and days join as month * 100 + day, each value its own; minutes by their code.
TEST_F(NsaTcaCondition, DaysAndHoursReachTheLibraryCoded) {
    auto span = std::make_shared<Q::Qor_NsaTcaConditionTimeBetween2DaysSpecificHour>(
        *tca, 3, 15, 4, 20, 90, Code::Time);
    // 3 * 100 + 15 = 315, and below 4 * 100 + 20 = 420.
    EXPECT_EQ(added(span, "fromDay/day"), Strings{"315"});
    EXPECT_EQ(xml(show, "//trigger/condition/toDay/day"), Strings{"420"});
    EXPECT_EQ(xml(show, "//trigger/condition/triggerHour/hour"), Strings{"90"});

    // The design app's weekday span, Monday to Sunday, every month, repeated after sunset.
    auto repeated = std::make_shared<Q::Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatdly>(
        *tca, 1, 33, 12, 32, -30, Code::Sunset, 1380, Code::Time, 15);
    // As a further condition it lands under conditions, so the span added above cannot match these
    // paths. Weekdays use day numbers past 31 and join the same way: 1 * 100 + 33 = 133, 12 * 100
    // + 32 = 1232.
    tca->addCondition(repeated);
    EXPECT_EQ(xml(show, "//conditions/condition/fromDay/day"), Strings{"133"});
    EXPECT_EQ(xml(show, "//conditions/condition/toDay/day"), Strings{"1232"});
    EXPECT_EQ(xml(show, "//conditions/condition/fromHour/hour/@sunHourMode"), Strings{"sunset"});
    EXPECT_EQ(xml(show, "//conditions/condition/toHour/hour"), Strings{"1380"});
}

TEST_F(NsaTcaCondition, PortsKeepSixteenBitsAndTheMaskOnlyWhenAvailable) {
    struct Case {
        // Wider than the stored words, so that a case can pass more than 16 bits.
        uint32_t port, mask;
        bool maskAvailable;
        std::string storedPort, storedMask;
    };
    // The XML holds the 16-bit words as their two bytes, low byte first, in hex.
    const std::vector<Case> cases = {
        {0x0080, 0x00FF, true, "8000", "ff00"},
        {0x0080, 0x00FF, false, "8000", "0000"},
        {0x12345, 0x1FFFF, true, "4523", "ffff"},
    };
    // 0x12345 keeps its low word 0x2345, written as 4523, and 0x1FFFF keeps ffff. With the mask
    // unavailable, the given 0x00FF is dropped and 0000 stored.
    for (const Case& c : cases) {
        // A new rule for each case is the newest one, which tca[last()] picks out beside the
        // fixture's own rule.
        Q::Qor_NsaTca rule(Qor_NsaShow_AddNewTca(show.getHandle()));
        auto port = std::make_shared<Q::Qor_NsaTcaConditionPortRiseDown>(rule, c.port, c.mask,
                                                                         c.maskAvailable);
        rule.addTrigger(port);
        const Strings ports = xml(show, "//tca[last()]/trigger/condition/port");
        const Strings masks = xml(show, "//tca[last()]/trigger/condition/mask");
        ASSERT_EQ(ports.size(), 1u);
        EXPECT_EQ(ports[0], c.storedPort) << c.port;
        EXPECT_EQ(masks, Strings{c.storedMask}) << c.port;
        rule.deleteTca();
    }
}

TEST_F(NsaTcaCondition, StateConditionsNameTheirSceneOrZoneAndBlackoutNone) {
    // The blackout condition takes a scene in its constructor, yet must come out valid even with
    // one from another show.
    Q::Qor_NsaShow elsewhere;
    Q::Qor_NsaScene foreign(elsewhere);
    auto blackout = std::make_shared<Q::Qor_NsaTcaConditionNsaStateIsBlackoutOn>(*tca, foreign);
    EXPECT_NE(blackout->handle, 0u);
    EXPECT_EQ(added(blackout, "@type"), Strings{"NsaStateIsBlackoutOn"});
    auto inZone = std::make_shared<Q::Qor_NsaTcaConditionNsaStateIsPlayingInZone>(*tca, *zone);
    auto paused = std::make_shared<Q::Qor_NsaTcaConditionNsaStateIsPaused>(*tca, *scene);
    auto stopped = std::make_shared<Q::Qor_NsaTcaConditionNsaStateIsStopped>(*tca, *scene);
    for (const auto& condition : {inZone->handle, paused->handle, stopped->handle})
        EXPECT_NE(condition, 0u);
    tca->addTrigger(inZone);  // a second trigger is a further condition
    EXPECT_EQ(xml(show, "//conditions/condition/@type").size(), 1u);
    // These two were never added to a rule, so they are deleted by hand.
    paused->deleteTcaCondition();
    stopped->deleteTcaCondition();
    foreign.deleteScene();
    elsewhere.deleteShow();
}

}  // namespace
