/*
 * Exercises how NSA steps and scenes turn time into channel values, and the operations that cut,
 * repeat, sample and reduce a scene's steps. Expected values are either worked out by hand or
 * taken from a second, simpler route: channel by channel against whole buffer, plain walk against
 * cached walk, the timeline before sampling against the one after, and a slow reduction against
 * the library's. Scenes passed to setScene are released with their show, while scenes returned by
 * compress belong to the test. On a scene's timeline, time 0 lies at the end of the first step's
 * fade.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>

#include "StandAlone/Nsa/Qor_NsaCompressTarget.h"
#include "StandAlone/Nsa/Qor_NsaSamplingCache.h"
#include "StandAlone/Qor_TtEveryDaySpecificHour.h"
#include "common/StandAlone/Nsa/NsaShowTestSupport.h"

namespace {

// A show whose channels all fade, with channels 2 and 3 as a 16-bit pair.
struct FadingShow {
    explicit FadingShow(unsigned channels = 4) : show(new Qor_NsaShow(channels)) {
        for (unsigned c = 0; c < channels; ++c) show->channelSetting(c).setFadeFlag(true);
        if (channels >= 4) show->addHighPrecisionChannel(2, 3);
    }
    ShowPtr show;
};

// The whole-buffer form answers what the channel form answers: pairs, a jumping channel,
// values not stored and every time of the fade.
TEST(NsaStep, BufferMatchesChannelByChannel) {
    FadingShow fixture(7);
    Qor_NsaShow& show = *fixture.show;
    show.addHighPrecisionChannel(4, 5);
    // The low half of pair 4/5 jumps while its high half keeps the fade flag, so the two forms
    // must agree on a mixed pair as well.
    show.channelSetting(5).setFadeFlag(false);
    show.channelSetting(1).setFadeFlag(false);
    std::mt19937 random(3);
    for (int round = 0; round < 20; ++round) {
        Qor_NsaStep step(&show);
        step.setFadeTime(uint32_t(1 + random() % 300));
        // Even rounds hold five values, which ends inside pair 4/5: channel 4 is stored, 5 and 6
        // are not.
        std::vector<unsigned char> values(round % 2 ? 7 : 5);
        for (auto& v : values) v = static_cast<unsigned char>(random());
        step.setValues(values.data(), values.size());
        unsigned char previous[7], buffer[7];
        for (auto& v : previous) v = static_cast<unsigned char>(random());
        for (uint64_t t = 0; t <= step.getFadeTime(); ++t) {
            step.computeValuesAtTime(buffer, t, previous);
            for (unsigned c = 0; c < 7; ++c)
                ASSERT_EQ(buffer[c], step.computeValueAtTime(c, t, previous)) << c << " at " << t;
        }
    }
}

TEST(NsaStep, Interpolation) {
    FadingShow fixture;
    Qor_NsaShow& show = *fixture.show;
    Qor_NsaStep step(&show);
    step.setFadeTime(uint32_t(1000));
    step.setValue(0, 20);
    step.setValue(2, 0x02);
    step.setValue(3, 0x00);
    // Channel 0 goes from 10 to 20 in 1000 ms, so 500 gives 15 and 99 gives 10.99, cut down to 10.
    // Channels 2 and 3 fade as one 16-bit number with channel 2 as the high byte: from 0x00FF
    // (255) to 0x0200 (512), halfway is 383.5, cut to 383 or 0x017F, hence 0x01 and 0x7F.
    const unsigned char previous[] = {10, 0, 0x00, 0xFF};
    struct Case {
        unsigned long channel;
        unsigned long long time;
        unsigned char value;
    } cases[] = {
        {0, 500, 15},   {0, 99, 10},  {0, 0, 10},   {0, 1000, 20},   {2, 500, 0x01},
        {3, 500, 0x7F}, {2, 0, 0x00}, {3, 0, 0xFF}, {2, 1000, 0x02}, {3, 1000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(step.computeValueAtTime(c.channel, c.time, previous), c.value)
            << c.channel << "@" << c.time;

    Qor_NsaStep down(&show);
    down.setFadeTime(uint32_t(3));
    const unsigned char from200[] = {200, 0, 0, 0};
    // A falling fade cuts the result, not the amount taken off: 200 to 0 in 3 ms is 133.33 at 1 ms
    // and 66.67 at 2 ms, giving 133 and 66. Cutting the amount first would give 134 and 67.
    EXPECT_EQ(down.computeValueAtTime(0, 1, from200), 133);
    EXPECT_EQ(down.computeValueAtTime(0, 2, from200), 66);

    // The existing step sees the change because the setting lives in the show, and a channel
    // without the flag takes its new value at time 0.
    show.channelSetting(0).setFadeFlag(false);
    EXPECT_EQ(step.computeValueAtTime(0, 0, previous), 20);
    unsigned char out[4];
    Qor_NsaStep instant(&show);
    // With no fade time there is nothing to divide by, and channel 1 must hold its new value at
    // once although it is set to fade.
    instant.setFadeTime(uint32_t(0));
    instant.setValue(1, 9);
    instant.computeValuesAtTime(out, 0, previous);
    EXPECT_EQ(out[1], 9);
}

TEST(NsaStep, ValuesByChannelTypeAndZone) {
    ShowPtr show(new Qor_NsaShow(6));
    for (unsigned c = 0; c < 6; ++c)
        show->channelSetting(c).setChannelType(c % 2 ? fyxChannelType_RED : fyxChannelType_BLUE);
    Qor_NsaZone zone(show.get(), false);
    // Odd channels are RED, so without a zone 1, 3 and 5 are set; with this zone, 3 is the one
    // channel that is both RED and affected.
    zone.setAffectedChannel(3, true);
    Qor_NsaStep all(show.get()), zoned(show.get());
    all.setValueToChannelOfType(fyxChannelType_RED, 7, nullptr);
    zoned.setValueToChannelOfType(fyxChannelType_RED, 7, &zone);
    EXPECT_EQ(all.getValues(), (std::vector<unsigned char>{0, 7, 0, 7, 0, 7}));
    EXPECT_EQ(zoned.getValues(), (std::vector<unsigned char>{0, 0, 0, 7, 0, 0}));
}

TEST(NsaStep, XmlKeepsMilliseconds) {
    ShowPtr show(new Qor_NsaShow(3));
    Qor_NsaStep step(show.get());
    // 1010 and 10 are no multiples of 40 ms, the unit of the waitTick form read below, so a trip
    // through ticks would change them.
    step.setFadeTime(uint32_t(1010));
    step.setWaitTime(uint32_t(10));
    step.setValue(1, 200);
    ShowTestDoc doc(showTestXmlText(step.toXmlNode()));
    Qor_NsaStep back(show.get());
    ASSERT_TRUE(back.fromXmlNode(doc.root()));
    EXPECT_EQ(back.getFadeTime(), 1010u);
    EXPECT_EQ(back.getWaitTime(), 10u);
    EXPECT_EQ(back.getValues(), step.getValues());
    // waitTick counts units of 40 ms, so 3 reads as 120. Without an enc attribute the values are
    // two hex digits per channel: 0a for channel 0, 0b for channel 1.
    ShowTestDoc hex("<step><waitTick>3</waitTick><dmxValues>0a0b</dmxValues></step>");
    Qor_NsaStep ticks(show.get());
    ASSERT_TRUE(ticks.fromXmlNode(hex.root()));
    EXPECT_EQ(ticks.getWaitTime(), 120u);
    EXPECT_EQ(ticks.getValue(1), 0x0B);
    ShowTestDoc bad("<step><dmxValues enc=\"hex\">00</dmxValues></step>");
    EXPECT_FALSE(ticks.fromXmlNode(bad.root()));
    EXPECT_EQ(
        Qor_Object::getLastErrorDescription().find("invalid enc property hex") != std::string::npos,
        true);
}

// Steps (fade/wait) 1000/2000, 500/500, 0/1000.
struct TimelineScene {
    TimelineScene() : show(new Qor_NsaShow(4)) {
        for (unsigned c = 0; c < 4; ++c) show->channelSetting(c).setFadeFlag(true);
        scene = new Qor_NsaScene(show.get(), nullptr);
        show->setScene(0, scene);
        addTestStep(*scene, 1000, 2000, {100, 0, 0, 0});
        addTestStep(*scene, 500, 500, {0, 200, 0, 0});
        addTestStep(*scene, 0, 1000, {50, 50, 50, 50});
    }
    ShowPtr show;
    Qor_NsaScene* scene;
};

TEST(NsaScene, Timeline) {
    TimelineScene t;
    // Time 0 is 1000 ms into the cycle, after step 0's fade, and a step includes its last
    // millisecond. So 2000 is position 3000, the end of step 0, and 2001 is 1 ms into step 1. 4001
    // is position 5001, which wraps to 1 ms into step 0; 9000 is position 10000, the very end of
    // the second cycle, and stays in step 2.
    struct Case {
        unsigned long long time;
        uint32_t step;
        unsigned long long inStep;
    } cases[] = {{0, 0, 1000},    {2000, 0, 3000}, {2001, 1, 1},
                 {3000, 1, 1000}, {3001, 2, 1},    {4000, 2, 1000},
                 {4001, 0, 1},    {9000, 2, 1000}, {5000 * 1000 + 1, 0, 1001}};
    for (const Case& c : cases) {
        unsigned long long inStep = 0;
        EXPECT_EQ(t.scene->getActiveStepAtTime(c.time, inStep), c.step) << c.time;
        EXPECT_EQ(inStep, c.inStep) << c.time;
    }
    EXPECT_EQ(t.scene->getDurationCycle(), 5000u);
    EXPECT_EQ(t.scene->getDurationOfCycle(0), 5000u);
    EXPECT_EQ(t.scene->getDurationOfCycle(3), 5000u);
    t.scene->setLoopCount(2);
    // Cycles count from 0, so with two loops cycle 3 does not play and lasts 0 ms.
    EXPECT_EQ(t.scene->getDurationOfCycle(3), 0u);
    // Wrapping fades step 0 in again from the last step's values.
    unsigned char values[4];
    t.scene->getValuesAt(values, 4001);
    EXPECT_EQ(values[0], 50);
}

TEST(NsaScene, CachedSamplingEqualsPlainWalk) {
    TimelineScene t;
    for (unsigned long long period : {1ull, 40ull, 333ull, 1000ull}) {
        // Null makes the first sampling call create the cache, which the later calls at rising
        // times reuse. The test has to delete it, and each period begins with a fresh one.
        Qor_SamplingCache* cache = nullptr;
        for (unsigned long long time = 0; time < 16000; time += period) {
            unsigned char plain[4], cached[4];
            t.scene->getValuesAt(plain, time);
            t.scene->getValuesAt(cached, time, cache);
            ASSERT_EQ(0, memcmp(plain, cached, 4)) << period << " " << time;
            unsigned long long a = 0, b = 0;
            ASSERT_EQ(t.scene->getActiveStepAtTime(time, a),
                      t.scene->getActiveStepAtTime(time, b, cache));
            ASSERT_EQ(a, b) << time;
        }
        Qor_Object::SafeDeleteAndNull(cache);
    }
    Qor_SamplingCache foreign;
    // A cache of the plain base type was not made for a scene and is refused rather than read. The
    // argument is a reference to a pointer, hence the named variable.
    Qor_SamplingCache* wrong = &foreign;
    unsigned long long inStep = 0;
    EXPECT_EQ(t.scene->getActiveStepAtTime(10, inStep, wrong), Qor_NsaScene::InvalidStep);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
}

TEST(NsaScene, SamplingCacheSteps) {
    TimelineScene t;
    addTestStep(*t.scene, 200, 800);
    Qor_NsaSamplingCache cache(t.scene);
    EXPECT_EQ(cache.getCachedStep(), nullptr);
    EXPECT_EQ(cache.getStepStartTime(), 0u);
    // The start time is taken as given; 1000 is not where this step lies in the scene. Moving on
    // adds the step's length, 200 + 800, and reaches begin() + 4, the end of the four steps. A
    // further move leaves the start time at 2000.
    cache.setCachedStep(1000, t.scene->begin() + 3);
    cache.goNextStep();
    EXPECT_EQ(cache.getStepStartTime(), 2000u);
    EXPECT_EQ(cache.getCachedIt(), t.scene->begin() + 4);
    cache.goNextStep();
    EXPECT_EQ(cache.getNextCachedStep(), nullptr);
    EXPECT_EQ(cache.getStepStartTime(), 2000u);
}

TEST(NsaScene, DegenerateTimelines) {
    ShowPtr show(new Qor_NsaShow(2));
    auto* scene = new Qor_NsaScene(show.get(), nullptr);
    show->setScene(0, scene);
    unsigned char values[2] = {9, 9};
    EXPECT_EQ(scene->getValuesAt(values, 10), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_EQ(scene->insertNsaStepAtTime(0, nullptr), nullptr);
    // Steps that all last 0 ms: step 0 stands for every time.
    addTestStep(*scene, 0, 0, {1, 2});
    addTestStep(*scene, 0, 0, {3, 4});
    // The cycle lasts 0 ms, so time cannot be reduced by a remainder; inStep starts at 7 to show
    // that the call writes the 0.
    unsigned long long inStep = 7;
    EXPECT_EQ(scene->getActiveStepAtTime(12345, inStep), 0u);
    EXPECT_EQ(inStep, 0u);
    Qor_SamplingCache* cache = nullptr;
    EXPECT_EQ(scene->getValuesAt(values, 99, cache), 2u);
    EXPECT_EQ(values[0], 1);
    Qor_Object::SafeDeleteAndNull(cache);
}

// A show of an odd channel count written to a layout-2 computed device gains a channel there
// (the device's even count), which its steps do not hold: a fade from a step reads the
// channels past its values as 0, within the values it holds.
TEST(NsaScene, FadesFromStepsShorterThanTheShow) {
    ShowPtr show(new Qor_NsaShow(3));
    auto* scene = new Qor_NsaScene(show.get(), nullptr);
    show->setScene(1, scene);
    addTestStep(*scene, 1000, 1000, {100, 0, 0});
    addTestStep(*scene, 1000, 1000, {0, 200, 40});
    // Widening comes after the steps are made, so they keep three values in a show of four
    // channels. The flags are set afterwards to reach the new channel as well.
    show->setChannelsCount(4);
    for (unsigned c = 0; c < 4; ++c) show->channelSetting(c).setFadeFlag(true);
    // 1,500 ms: halfway through the second step's fade.
    const std::array<unsigned char, 4> halfway = {50, 100, 20, 0};
    std::array<unsigned char, 4> plain{}, cached{};
    // 1500 is position 2500, past the 2000 ms of step 0 and 500 ms into step 1's fade of 1000.
    // Neither step holds channel 3, which reads 0.
    EXPECT_EQ(scene->getValuesAt(plain.data(), 1500), 4u);
    EXPECT_EQ(plain, halfway);
    Qor_SamplingCache* cache = nullptr;
    scene->getValuesAt(cached.data(), 1500, cache);
    Qor_Object::SafeDeleteAndNull(cache);
    EXPECT_EQ(cached, halfway);
    for (unsigned c = 0; c < 4; ++c) EXPECT_EQ(scene->getValueAt(c, 1500), halfway[c]) << c;
}

TEST(NsaScene, FadeInSettings) {
    TimelineScene t;
    EXPECT_EQ(t.scene->getFadeIn(), 1000u);
    t.scene->setFadeIn(0);
    EXPECT_FALSE(t.scene->getFadeTransition());
    ShowPtr show(new Qor_NsaShow(1));
    Qor_NsaScene empty(show.get(), nullptr);
    empty.setFadeTransition(true);
    EXPECT_EQ(empty.getFadeIn(), 1000u);
}

TEST(NsaScene, InsertStepAtTime) {
    TimelineScene t;
    // 2300 is position 3300, 300 ms into step 1, which starts at 3000 and fades for 500. The fade
    // splits into 300 without a wait and the remaining 200, which keeps the wait of 500, so the
    // cycle length stays the same.
    Qor_NsaStep* cut = t.scene->insertNsaStepAtTime(2300, nullptr);
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(t.scene->getStepsCount(), 4u);
    EXPECT_EQ(t.scene->getStep(1), cut);
    EXPECT_EQ(cut->getFadeTime(), 300u);
    EXPECT_EQ(cut->getWaitTime(), 0u);
    EXPECT_EQ(t.scene->getStep(2)->getFadeTime(), 200u);
    EXPECT_EQ(t.scene->getStep(2)->getWaitTime(), 500u);
    EXPECT_EQ(t.scene->getDurationCycle(), 5000u);
    // The end of a step, and the end of a fade without wait, change nothing.
    EXPECT_EQ(t.scene->insertNsaStepAtTime(2000, nullptr), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NoEffect);
    EXPECT_EQ(t.scene->insertNsaStepAtTime(2300, nullptr), nullptr);
    // The current-value form keeps the output.
    unsigned char before[4], after[4];
    t.scene->getValuesAt(before, 3500);
    ASSERT_NE(t.scene->insertNsaStepAtTimeCurrentValue(3500), nullptr);
    t.scene->getValuesAt(after, 3500);
    EXPECT_EQ(0, memcmp(before, after, 4));
}

TEST(NsaScene, ConfigureAndMakeSampling) {
    ShowPtr show(new Qor_NsaShow(2));
    auto* scene = new Qor_NsaScene(show.get(), nullptr);
    show->setScene(0, scene);
    addTestStep(*scene, 200, 100, {10, 0});
    addTestStep(*scene, 0, 300, {20, 0});
    scene->setLoopCount(3);
    scene->setFadeIn(200);
    // Unrolls the loops into real steps: 2 steps times 3 loops gives 6, with a loop count of 1.
    // The first step's fade becomes 0 while the scene's fade-in still reports 200.
    ASSERT_TRUE(scene->configureForSampling(false));
    EXPECT_EQ(scene->getStepsCount(), 6u);
    // Every repetition has steps of its own, which the sampling may cut independently.
    std::set<const Qor_CsaStep*> distinct;
    for (size_t i = 0; i < scene->getStepsCount(); ++i) distinct.insert(scene->getStep(i));
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_EQ(scene->getStep(2)->getValues(), scene->getStep(4)->getValues());
    EXPECT_EQ(scene->getLoopCount(), 1u);
    EXPECT_EQ(scene->getFadeIn(), 200u);
    EXPECT_EQ(scene->getStep(0)->getFadeTime(), 0u);

    auto* sampled = new Qor_NsaScene(show.get(), nullptr);
    show->setScene(1, sampled);
    addTestStep(*sampled, 0, 1000, {1, 1});
    EXPECT_FALSE(sampled->makeSampling(0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    ASSERT_TRUE(sampled->makeSampling(300));
    // Boundaries at 300, 600 and 900 (time 0 adds a zero step in front).
    EXPECT_EQ(sampled->getKeyTime(), (std::set<uint64_t>{0, 300, 600, 900, 1000}));
}

// A scene looping three times, reshaped and sampled, plays the same timeline as before the
// sampling: same cycle, same values at every sampling time.
TEST(NsaScene, SamplingALoopedSceneKeepsItsTimeline) {
    FadingShow fixture(2);
    Qor_NsaShow& show = *fixture.show;
    auto* scene = new Qor_NsaScene(&show, nullptr);
    show.setScene(0, scene);
    addTestStep(*scene, 200, 100, {10, 0});
    addTestStep(*scene, 0, 300, {20, 0});
    addTestStep(*scene, 300, 100, {0, 40});
    scene->setLoopCount(3);
    scene->setFadeIn(200);
    ASSERT_TRUE(scene->configureForSampling(false));
    // One loop lasts 300 + 300 + 400 = 1000 ms; three make 3000, and the first fade of 200 has
    // left the timeline.
    ASSERT_EQ(scene->getDurationCycle(), 2800u);
    std::vector<std::array<unsigned char, 2>> before;
    // The values have to be kept now, since makeSampling cuts the scene in place. Entry i holds
    // the time i * 100.
    for (uint64_t t = 0; t < 2800; t += 100) scene->getValuesAt(before.emplace_back().data(), t);
    ASSERT_TRUE(scene->makeSampling(100));
    EXPECT_EQ(scene->getDurationCycle(), 2800u);
    for (uint64_t t = 0; t < 2800; t += 100) {
        std::array<unsigned char, 2> after{};
        scene->getValuesAt(after.data(), t);
        EXPECT_EQ(after, before[t / 100]) << t;
    }

    // Repetitions beyond what a show may hold are refused before any copy is made.
    auto* endless = new Qor_NsaScene(&show, nullptr);
    show.setScene(1, endless);
    addTestStep(*endless, 200, 100, {1, 1});
    endless->setLoopCount(0xFFFFFFFFu);
    endless->setFadeIn(200);
    EXPECT_FALSE(endless->configureForSampling(false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(endless->getStepsCount(), 1u);
    EXPECT_EQ(endless->getLoopCount(), 0xFFFFFFFFu);
    // So are samples beyond it: every sample becomes a step.
    auto* longest = new Qor_NsaScene(&show, nullptr);
    show.setScene(2, longest);
    addTestStep(*longest, 0, 0xFFFFFFF0u, {1, 1});
    EXPECT_FALSE(longest->makeSampling(1));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(longest->getStepsCount(), 1u);
    // The length 0xFFFFFFF0 leaves room for three cuts, at 0x40000000, 0x80000000 and 0xC0000000,
    // which makes four pieces; the zero step in front makes five.
    EXPECT_TRUE(longest->makeSampling(0x40000000u));
    EXPECT_EQ(longest->getStepsCount(), 5u);
}

TEST(NsaScene, CompressKeepsOwnership) {
    FadingShow fixture(4);
    Qor_NsaShow& show = *fixture.show;
    auto* source = new Qor_NsaScene(&show, nullptr);
    show.setScene(0, source);
    addTestStep(*source, 0, 100, {0, 0, 0, 0});
    addTestStep(*source, 100, 100, {100, 0, 0, 0});
    addTestStep(*source, 100, 100, {0, 100, 0, 0});
    addTestStep(*source, 100, 100, {50, 50, 1, 2});
    source->addTimeTrigger(new Qor_TtEveryDaySpecificHour(7, 0));
    // The length 8 is given because the text contains a zero byte; without it the string would end
    // after three characters.
    source->setPicture(new std::istringstream(std::string("pic\0ture", 8)));

    Qor_NsaCompressTarget loose(&show, 255);
    // A tolerance of 255 lets the reduction stop at two steps, but the cycle length must still be
    // kept. Trigger and picture have to be copies, because source and result are freed separately.
    ScenePtr two(source->compress(loose));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->getStepsCount(), 2u);
    EXPECT_EQ(two->getDurationCycle(), source->getDurationCycle());
    EXPECT_EQ(two->getTimeTriggerCount(), 1u);
    EXPECT_NE(two->getTimeTrigger(0), source->getTimeTrigger(0));
    EXPECT_NE(two->getPicture(), source->getPicture());

    Qor_NsaCompressTarget strict(&show, 0);
    ScenePtr exact(source->compress(strict));
    ASSERT_TRUE(exact);
    for (uint64_t key : source->getKeyTime()) {
        unsigned char a[4], b[4];
        source->getValuesAt(a, key);
        exact->getValuesAt(b, key);
        EXPECT_EQ(0, memcmp(a, b, 4)) << key;
    }
    EXPECT_EQ(source->getStepsCount(), 4u);

    ScenePtr tiny(new Qor_NsaScene(&show, nullptr));
    addTestStep(*tiny, 0, 10);
    EXPECT_EQ(tiny->compress(strict), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NoEffect);
}

// The reduction measured plainly: every key time on every pass, each from the timeline's start.
Qor_NsaScene* plainCompress(const Qor_NsaScene& source, const Qor_NsaCompressTarget& target) {
    // With these limits no distance counts as a breach, so compress returns its bare starting
    // scene, to which the loop below then adds steps.
    const Qor_NsaCompressTarget never(source.getShow(), 255, 65535, 255, 65535);
    Qor_NsaScene* reduced = source.compress(never);
    const std::set<uint64_t> keys = source.getKeyTime();
    std::vector<unsigned char> values(source.getShow()->getChannelsCount());
    // A pass inserts at most one step, at a key time, so one pass more than there are keys is
    // enough, and the bound ends the loop in any case.
    for (size_t pass = 0; pass <= keys.size(); ++pass) {
        uint32_t worst = 0;
        uint64_t worstTime = 0;
        bool violated = false;
        for (uint64_t key : keys) {
            bool within = true;
            const uint32_t distance = target.getDistance(source, *reduced, key, within);
            // The first violation counts whatever its distance; later ones must be strictly
            // larger, so among equal distances the earliest key wins, the set being in rising
            // order.
            if (!within && (!violated || distance > worst)) {
                worst = distance;
                worstTime = key;
                violated = true;
            }
        }
        if (!violated) break;
        Qor_NsaStep* step = reduced->insertNsaStepAtTime(worstTime, nullptr);
        // Null means the time already ends a step and cannot be cut again.
        if (!step) break;
        source.getValuesAt(values.data(), worstTime);
        step->setValues(values.data(), values.size());
    }
    return reduced;
}

// Scenes of random steps (zero-length ones, a first fade, a jumping channel and a 16-bit
// pair among them): the reduction cuts where and as the plain measure does.
TEST(NsaScene, CompressMatchesThePlainMeasure) {
    FadingShow fixture(6);
    Qor_NsaShow& show = *fixture.show;
    show.channelSetting(5).setFadeFlag(false);
    const Qor_NsaCompressTarget strict(&show, 0);
    const Qor_NsaCompressTarget mixed(&show, 4, 300, 0, 20);
    std::mt19937 random(7);
    const uint32_t fades[] = {0, 0, 10, 40, 75};
    const uint32_t waits[] = {0, 5, 40, 100};
    for (int round = 0; round < 40; ++round) {
        ScenePtr source(new Qor_NsaScene(&show, nullptr));
        // 3 to 30 steps, as compress gives null for a scene of one step and the comparison needs
        // both results.
        const int steps = 3 + int(random() % 28);
        for (int k = 0; k < steps; ++k) {
            std::vector<unsigned char> values(6);
            for (auto& v : values) v = static_cast<unsigned char>(random() % 4 * 80);
            addTestStep(*source, fades[random() % 5], waits[random() % 4], values);
        }
        for (const Qor_NsaCompressTarget* target : {&strict, &mixed}) {
            ScenePtr fast(source->compress(*target));
            ScenePtr plain(plainCompress(*source, *target));
            ASSERT_TRUE(fast && plain);
            ASSERT_EQ(fast->getStepsCount(), plain->getStepsCount()) << round;
            for (size_t i = 0; i < fast->getStepsCount(); ++i) {
                const Qor_CsaStep* a = fast->getStep(i);
                const Qor_CsaStep* b = plain->getStep(i);
                EXPECT_EQ(a->getFadeTime(), b->getFadeTime()) << round << " step " << i;
                EXPECT_EQ(a->getWaitTime(), b->getWaitTime()) << round << " step " << i;
                EXPECT_EQ(a->getValues(), b->getValues()) << round << " step " << i;
            }
        }
    }
}

TEST(NsaCompressTarget, Distances) {
    FadingShow fixture(4);
    Qor_NsaShow& show = *fixture.show;
    Qor_NsaCompressTarget target(&show, 10);
    ScenePtr a(new Qor_NsaScene(&show, nullptr)), b(new Qor_NsaScene(&show, nullptr));
    addTestStep(*a, 0, 10, {0, 0, 0, 0});
    addTestStep(*b, 0, 10, {11, 0, 0, 0});
    bool within = true;
    // The upper 16 bits hold 65535 minus the tolerance, so a breach of a tighter tolerance ranks
    // higher; the lower 16 hold the difference. 8-bit values are scaled by 257 to the 16-bit
    // range: tolerance 10 becomes 2570 and the difference 11 becomes 2827.
    EXPECT_EQ(target.getDistance(*a, *b, 0, within), (65535u - 2570u) * 65536u + 2827u);
    EXPECT_FALSE(within);
    Qor_NsaCompressTarget pairs(&show, 255, 100, 255, 100);
    ScenePtr c(new Qor_NsaScene(&show, nullptr));
    addTestStep(*c, 0, 10, {0, 0, 0, 101});
    within = true;
    // Pairs are measured unscaled: channel 3 is the low byte, so 101 there is a difference of 101
    // against the pair tolerance of 100.
    EXPECT_EQ(pairs.getDistance(*a, *c, 0, within), (65535u - 100u) * 65536u + 101u);
    Qor_NsaZone zone(&show, false);
    zone.setAffectedChannel(3, true);
    Qor_NsaCompressTarget zoned(&show, zone, 1, 1, 1, 1);
    EXPECT_EQ(zoned.getChannelTolerances().size(), 0u);
    // One affected half is enough to bring the whole pair in, and neither half is measured as a
    // channel of its own.
    EXPECT_EQ(zoned.getPairTolerances().size(), 1u);
}

}  // namespace
