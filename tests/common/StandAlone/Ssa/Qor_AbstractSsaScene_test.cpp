/*
 * Writes sampled scenes into a memory writer and checks the resulting files byte by byte. A scene
 * gives a value file (.sdv) of repeat-counted records and then a parameter file, .sdp for versions
 * 1 and 2 and .sdp2 for versions 3 and 4; version 4 adds the picture as .bmp. The write helper
 * runs one scene through writeTo and returns the writer, the progress step and the result
 * together, and the small decoders read the little-endian fields back. Refusals are checked as
 * well, including which files had been written by then.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Qor_Object.h"
#include "SsaTestScene.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Ssa/Qor_SsaPage.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "StandAlone/Ssa/Qor_SsaZone.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first: the bytes 0x12 0x00 give 18. The caller makes sure that i + 1 lies inside the
// file.
uint16_t at16(const Bytes& b, size_t i) { return uint16_t(b[i] | b[i + 1] << 8); }
// Two 16-bit halves, the lower one first; it needs four bytes from i on.
uint32_t at32(const Bytes& b, size_t i) { return at16(b, i) | uint32_t(at16(b, i + 2)) << 16; }

// (repeat, first channel value) of every record of a value file; empty when the file does not
// split into whole records.
std::vector<std::pair<unsigned, unsigned>> records(const Bytes& file, size_t channels) {
    std::vector<std::pair<unsigned, unsigned>> out;
    size_t i = 0;
    // A record is a 16-bit repeat count followed by one byte per channel, so two channels make a
    // stride of 4. The condition asks for a whole record, so the reads below stay inside the file.
    for (; i + 2 + channels <= file.size(); i += 2 + channels)
        out.emplace_back(at16(file, i), channels ? file[i + 2] : 0);
    // Bytes left over mean that the file is not made of records of this width. Clearing the list
    // makes the size checks of the callers fail instead of hiding the remainder.
    if (i != file.size()) out.clear();
    return out;
}

struct Written {
    Qor_MemoryWriter writer;
    unsigned step = 0;
    bool ok = false;
};

// The index becomes part of the file names, so the default of 4 gives Scene_4.sdv and its
// companions. The step counter starts at 0 for each call, so w.step is what this one scene added.
Written write(SsaTestScene& scene, unsigned version, bool merge = true, unsigned long index = 4) {
    Written w;
    w.ok = scene.writeTo(w.writer, index, version, w.step, 100, merge);
    return w;
}

TEST(SsaScene, ValueFileRecordsMergeRunsUpTo65535Samples) {
    struct Case {
        const char* what;
        uint32_t frequency;
        uint64_t cycle;
        unsigned loops;
        uint32_t fadeIn;
        bool merge;
        size_t count;
        std::pair<unsigned, unsigned> first;
        std::pair<unsigned, unsigned> last;
    };
    // At 25 Hz a sample lasts 40 ms, so 10000 ms are 250 samples: one merged record or 250 plain
    // ones. 2800000 ms are 70000 samples, more than a 16-bit count holds, hence 65535 + 4465. With
    // a loop count of 1 the fade-in comes off, (4000 - 1000) / 40 = 75, while an endless scene
    // keeps all 100. A cycle of 10 ms still gives one sample.
    const Case cases[] = {
        {"constant, endless, merged", 25, 10000, 0, 0, true, 1, {250, 7}, {250, 7}},
        {"constant, endless, plain", 25, 10000, 0, 0, false, 250, {1, 7}, {1, 7}},
        {"long constant run split", 25, 2800000, 0, 0, true, 2, {65535, 7}, {4465, 7}},
        {"looped: cycle less fade-in", 25, 4000, 1, 1000, true, 1, {75, 7}, {75, 7}},
        {"endless ignores fade-in", 25, 4000, 0, 1000, true, 1, {100, 7}, {100, 7}},
        {"shorter than a sample", 25, 10, 0, 0, true, 1, {1, 7}, {1, 7}},
    };
    for (const Case& c : cases) {
        Qor_SsaShow show(c.frequency, 2, 1);
        SsaTestScene scene(&show, c.cycle, [](unsigned long, unsigned long long) { return 7; });
        scene.setLoopCount(c.loops);
        scene.setFadeIn(c.fadeIn);
        Written w = write(scene, 3, c.merge);
        ASSERT_TRUE(w.ok) << c.what;
        const auto got = records(w.writer.getFile("Scene_4.sdv"), 2);
        ASSERT_EQ(got.size(), c.count) << c.what;
        EXPECT_EQ(got.front(), c.first) << c.what;
        EXPECT_EQ(got.back(), c.last) << c.what;
        // The parameter file repeats the number of records as a 32-bit value at offset 4, so it
        // has to follow merging and splitting.
        EXPECT_EQ(at32(w.writer.getFile("Scene_4.sdp2"), 4), c.count) << c.what;
    }
}

TEST(SsaScene, ValueFileFollowsChangesAndAsksEachSampleOnce) {
    Qor_SsaShow show(25, 3, 1);
    // 40 ms per sample: the value changes every 5 samples over 1 s.
    SsaTestScene scene(&show, 1000, [](unsigned long channel, unsigned long long time) {
        return uint8_t(time / 200 + channel);
    });
    Written w = write(scene, 4);
    ASSERT_TRUE(w.ok);
    const Bytes& file = w.writer.getFile("Scene_4.sdv");
    const auto got = records(file, 3);
    ASSERT_EQ(got.size(), 5u);
    // 1000 ms are 25 samples. The value of channel 0 is time / 200, so it goes 0, 1, 2, 3, 4 and
    // each value holds for 200 / 40 = 5 samples.
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(got[i], std::make_pair(5u, i));
    // A record takes 2 + 3 bytes, so the second one starts at byte 5: the count 5, low byte first,
    // then the channel values 1, 2, 3.
    EXPECT_EQ(Qor_ToolRunner::toHex(Bytes(file.begin() + 5, file.begin() + 10)), "0500010203");
    // Once per sample and channel: comparing a sample with the run before it must not ask the
    // scene again.
    EXPECT_EQ(scene.samplesAsked, 25u * 3);
}

TEST(SsaScene, InvalidSceneWritesNothingAndTakesItsThreeSteps) {
    Qor_SsaShow show(25, 2, 1);
    // A cycle of 0 ms makes the scene invalid. That is no failure: the call returns true, and the
    // step still moves by three, as for a written scene, so the progress of a whole show stays in
    // line.
    SsaTestScene scene(&show, 0);
    Written w = write(scene, 3);
    EXPECT_TRUE(w.ok);
    EXPECT_TRUE(w.writer.getFiles().empty());
    EXPECT_EQ(w.step, 3u);
}

TEST(SsaScene, ParameterFileFields) {
    Qor_SsaShow show(40, 2, 1);
    Qor_SsaPage* page0 = new Qor_SsaPage(&show);
    Qor_SsaPage* page1 = new Qor_SsaPage(&show);
    show.addPage(page0);
    show.addPage(page1);
    SsaTestScene scene(&show, 2000);
    scene.setName(Qor_WString(L"Sc\u00e8ne longue de vingt"));
    scene.setFadeIn(1000);
    scene.setLoopCount(3);
    scene.setUseNextScene(true);
    scene.setNextSceneIndex(5);
    scene.setStoppedAtEnd(true);
    scene.setAffectedPage(page1);
    Written w = write(scene, 3);
    ASSERT_TRUE(w.ok);
    const Bytes& p = w.writer.getFile("Scene_4.sdp2");
    // Read in little-endian order: 18, then 1, then the 32-bit record count 1, as the whole scene
    // is one merged run.
    EXPECT_EQ(Qor_ToolRunner::toHex(Bytes(p.begin(), p.begin() + 8)), "1200010001000000");
    EXPECT_EQ(p[8], 3);
    EXPECT_EQ(p[9], 0x09);
    EXPECT_EQ(at16(p, 10), 4) << "next scene less one";
    // 1000 ms at 40 Hz, where a sample lasts 25 ms.
    EXPECT_EQ(at16(p, 12), 40) << "fade-in in samples";
    EXPECT_EQ(at16(p, 14), 2);
    EXPECT_EQ(at16(p, 16), 22);
    EXPECT_EQ(at16(p, 18), 1) << "page index";
    // The fixed part is 20 bytes and the name follows it: 21 characters and a closing zero, which
    // is the 22 stored at offset 16.
    EXPECT_EQ(p.size(), 20u + 22);
    // The third character of the name, stored as the single byte 0xE8 and not as a UTF-8 pair;
    // otherwise the length above would be 23.
    EXPECT_EQ(p[22], 0xE8);
    EXPECT_EQ(p.back(), 0);
    EXPECT_EQ(w.step, 3u);

    // Without a next scene or a page both fields are written as 0. Of the flag byte, 0x09 before,
    // bit 0 goes and 0x08 stays.
    scene.setUseNextScene(false);
    scene.setAffectedPage(nullptr);
    w = write(scene, 3);
    const Bytes& q = w.writer.getFile("Scene_4.sdp2");
    EXPECT_EQ(at16(q, 10), 0);
    EXPECT_EQ(at16(q, 18), 0);
    EXPECT_EQ(q[9], 0x08);
    // The show owns the pages added to it, so this call releases them.
    show.deleteAndCleanContents();
}

TEST(SsaScene, StaticParameterBlocksCutTheNameAndFlagTheZoneChannels) {
    for (unsigned version : {1u, 2u}) {
        Qor_SsaShow show(25, 4, 1);
        Qor_SsaZone* zone = new Qor_SsaZone(&show, false);
        // The zone starts without channels, so channel 2 is the one flagged when the scene has a
        // page.
        zone->setAffectedChannel(2, true);
        show.addZone(zone);
        Qor_SsaPage* page = new Qor_SsaPage(&show);
        page->setAffectedZone(zone);
        show.addPage(page);
        SsaTestScene scene(&show, 1000);
        scene.setName("A name longer than fifteen");
        scene.setFadeIn(400);
        std::istringstream picture("BMpicture");
        scene.setPicture(&picture);
        for (bool withPage : {true, false}) {
            scene.setAffectedPage(withPage ? page : nullptr);
            Written w = write(scene, version);
            ASSERT_TRUE(w.ok);
            // Versions 1 and 2 write no picture file, even though the scene has a picture set.
            EXPECT_FALSE(w.writer.hasFile("Scene_4.bmp"));
            const Bytes& b = w.writer.getFile("Scene_4.sdp");
            // The block starts with one flag byte per channel, 512 or 1024 of them, and the other
            // fields lie behind that. This is why the offsets below depend on the version.
            const size_t room = version == 1 ? 512 : 1024;
            ASSERT_EQ(b.size(), version == 1 ? 540u : 1056u);
            // With a page the flags are those of its zone. Without one all four channels of the
            // show are flagged, and the fifth byte, past the channel count, stays 0.
            EXPECT_EQ(Qor_ToolRunner::toHex(Bytes(b.begin(), b.begin() + 5)),
                      withPage ? "0000010000" : "0101010100");
            EXPECT_EQ(at32(b, room), 1u);
            EXPECT_EQ(at16(b, room + 8), 10) << "fade-in in samples";
            const size_t name = version == 1 ? 522 : 1038;
            // The name field takes 16 bytes: the first 15 characters of the name, then a zero.
            EXPECT_EQ(std::string(b.begin() + long(name), b.begin() + long(name) + 16),
                      std::string("A name longer t") + '\0');
        }
        // The scene holds a pointer to the stream and was declared before it, so it is destroyed
        // after it; the pointer is dropped while the stream is still there.
        scene.setPicture(nullptr);
        show.deleteAndCleanContents();
    }
}

TEST(SsaScene, PictureOfTheRevisionVersionsAndShowMapNode) {
    Qor_SsaShow show(25, 1, 1);
    SsaTestScene scene(&show, 1000);
    // The length is given because of the zero byte inside; the picture is copied as raw bytes and
    // must not end there.
    std::istringstream picture(std::string("BM\0\x01picture", 11));
    scene.setPicture(&picture);
    Written w = write(scene, 4);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.writer.getFile("Scene_4.bmp"),
              Bytes({'B', 'M', 0, 1, 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
    EXPECT_EQ(w.writer.getWriteOrder(),
              (std::vector<std::string>{"Scene_4.sdv", "Scene_4.sdp2", "Scene_4.bmp"}));
    EXPECT_EQ(w.step, 3u);
    scene.setPicture(nullptr);
}

// Both parameter forms keep the loop count in one byte (0 being endless) and the fade-in in 16
// bits of samples: each at its field's top is written whole, past it the scene is refused
// before any of its files is written.
TEST(SsaScene, LoopAndFadeInAtTheirFieldsAndPast) {
    Qor_SsaShow show(25, 1, 1);
    SsaTestScene scene(&show, 1000);
    struct Case {
        const char* what;
        std::function<void(uint32_t)> set;
        uint32_t top;
        size_t at, width;
        std::vector<uint32_t> past;
    };
    // A loop count of 256 would become 0 in one byte, which means endless. For the fade-in,
    // 2621400 / 40 = 65535 is the last value that fits, and 2621440 / 40 = 65536 is the first that
    // does not.
    const Case cases[] = {
        {"loop", [&](uint32_t v) { scene.setLoopCount(v); }, 255, 8, 1, {256, 0xFFFFFFFF}},
        // 65535 samples at 25 Hz are 2621.4 s.
        {"fade-in", [&](uint32_t v) { scene.setFadeIn(v); }, 2621400, 12, 2, {2621440, 0xFFFFFE}},
    };
    for (const Case& c : cases) {
        c.set(c.top);
        Written w = write(scene, 3);
        ASSERT_TRUE(w.ok) << c.what;
        const Bytes& p = w.writer.getFile("Scene_4.sdp2");
        EXPECT_EQ(c.width == 1 ? p[c.at] : at16(p, c.at), c.width == 1 ? 255 : 65535) << c.what;
        for (unsigned version : {1u, 2u, 3u}) {
            for (uint32_t value : c.past) {
                c.set(value);
                Qor_Object::setErrorD(Qor_Error_NoError, "");
                w = write(scene, version);
                EXPECT_FALSE(w.ok) << c.what << " " << version << " " << value;
                EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter) << c.what;
                EXPECT_TRUE(w.writer.getWriteOrder().empty()) << c.what << " " << value;
            }
        }
        // Both cases share one scene, so a loop count left out of range would make it refuse the
        // fade-in case as well.
        c.set(0);
    }
}

TEST(SsaScene, FailuresEndTheWrite) {
    Qor_SsaShow show(25, 1, 1);
    SsaTestScene scene(&show, 1000);
    // Write 0 is the value file and write 1 the parameter file, so a failure of either one reaches
    // the caller.
    for (int failAt : {0, 1}) {
        Written w;
        w.writer.failWriteAt(failAt);
        EXPECT_FALSE(scene.writeTo(w.writer, 1, 3, w.step, 10, true)) << failAt;
    }
    Written w = write(scene, 7);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    // The version is looked at when the parameter file is due, so an unknown one is refused after
    // the value file has already gone out.
    EXPECT_EQ(w.writer.getWriteOrder(), std::vector<std::string>{"Scene_4.sdv"});

    // A scene without an SSA show cannot say its page.
    SsaTestScene orphan(nullptr, 1000);
    w = write(orphan, 3);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
}

}  // namespace
