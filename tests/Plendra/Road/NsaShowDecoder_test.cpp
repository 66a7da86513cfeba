#include "support/Nsa/NsaShowDecoder.h"

#include <gtest/gtest.h>

namespace {

using NsaShowDecoder::Bytes;

void put(Bytes& b, size_t at, uint32_t v, size_t size) {
    for (size_t i = 0; i < size; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// The worked example of the scene file's layout: the name "AB" puts the first step record at
// 60; steps lit on channels 5 and 8 of a zone 3-10 give first channel 5 and 4 channels.
Bytes twoStepScene() {
    Bytes b(50, 0);
    put(b, 0, 48, 2);
    put(b, 2, 1, 2);
    b[4] = 1 << 4;
    put(b, 8, 0, 2);
    put(b, 10, 2, 4);     // steps
    put(b, 14, 500, 4);   // fade-in
    put(b, 20, 5, 2);     // first channel
    put(b, 22, 4, 2);     // range
    put(b, 24, 1700, 4);  // cycle: both steps' fades and waits
    put(b, 28, 64, 2);
    put(b, 34, 60, 4);     // first step record
    b[46] = 2, b[47] = 2;  // Latin-1 length, words
    put(b, 48, 2, 2);      // UTF-8 length
    for (uint8_t c : {'A', 'B', '\0', '\0', '\0', '\0', '\0', 'A', 'B', '\0'}) b.push_back(c);
    for (const Bytes& step :
         {Bytes{100, 0, 0, 0x20, 3, 0, 255, 0, 0, 128}, Bytes{0, 0, 0, 0x20, 3, 0, 0, 0, 0, 64}})
        b.insert(b.end(), step.begin(), step.end());
    return b;
}

TEST(NsaShowDecoder, SceneFileGivesEveryStepsChannelValues) {
    NsaShowDecoder::Scene scene;
    std::string error;
    ASSERT_TRUE(NsaShowDecoder::decodeScene(twoStepScene(), scene, error)) << error;
    EXPECT_EQ(scene.name, "AB");
    EXPECT_EQ(scene.firstChannel, 5);
    EXPECT_EQ(scene.fadeInMs, 500u);
    ASSERT_EQ(scene.steps.size(), 2u);
    EXPECT_EQ(scene.steps[0].fadeMs, 100u);
    EXPECT_EQ(scene.steps[0].waitMs, 800u);
    EXPECT_EQ(scene.steps[0].values, (Bytes{255, 0, 0, 128}));
    EXPECT_EQ(scene.steps[1].values, (Bytes{0, 0, 0, 64}));
}

TEST(NsaShowDecoder, DamagedSceneFilesAreRefusedWithAReason) {
    const Bytes good = twoStepScene();
    // Every cut of the file is refused, none read past its end.
    for (size_t size = 0; size < good.size(); ++size) {
        NsaShowDecoder::Scene scene;
        std::string error;
        EXPECT_FALSE(NsaShowDecoder::decodeScene(Bytes(good.begin(), good.begin() + long(size)),
                                                 scene, error))
            << size;
        EXPECT_FALSE(error.empty()) << size;
    }
    struct Case {
        const char* what;
        size_t at, size;
        uint32_t value;
    } cases[] = {{"step count beyond the bytes", 10, 4, 0x00FFFFFE},
                 {"first record elsewhere", 34, 4, 62},
                 {"cycle unlike the steps", 24, 4, 1600},
                 {"name without its zero", 48, 2, 3}};
    for (const Case& c : cases) {
        Bytes bad = good;
        put(bad, c.at, c.value, c.size);
        NsaShowDecoder::Scene scene;
        std::string error;
        EXPECT_FALSE(NsaShowDecoder::decodeScene(bad, scene, error)) << c.what;
    }
}

TEST(NsaShowDecoder, SceneFileNamesCarryTheirNumber) {
    EXPECT_EQ(NsaShowDecoder::sceneNumber("s0000003.nsa"), 3);
    EXPECT_EQ(NsaShowDecoder::sceneNumber("s12345678.nsa"), 12345678);
    for (const char* other : {"Show.nsa", "Triggers.nsa", "s000003.nsa", "s00000x3.nsa"})
        EXPECT_EQ(NsaShowDecoder::sceneNumber(other), -1) << other;
}

}  // namespace
