#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

#include "common/StandAlone/CsaTestSpecification.h"
#include "fuzz/CsaShowLoadFuzzOne.h"

namespace {

// Images of a small show in both layouts and byte orders: scenes of a few steps, one fading.
std::vector<std::vector<unsigned char>> seeds() {
    std::vector<std::vector<unsigned char>> images;
    for (uint32_t version : {2u, 3u})
        for (Endianness order : {Qor_LittleEndian, Qor_BigEndian}) {
            CsaShowPtr show(new Qor_CsaShow(4, 1));
            addScene(*show, 1, 3);
            addScene(*show, 2, 2, 1000, 2000);
            addScene(*show, 5, 1, 0, 400);
            TestCsaSpecification device;
            device.version = version;
            device.order = order;
            std::vector<unsigned char> image;
            EXPECT_TRUE(show->exportToByteArray(image, device)) << version;
            images.push_back(image);
        }
    return images;
}

// A seed with a few bytes flipped, set to 0 or 255, or cut short; or the seed repeated at a
// place of its own.
std::vector<unsigned char> damaged(std::vector<unsigned char> image, std::mt19937& random) {
    const unsigned rounds = 1 + random() % 4;
    for (unsigned r = 0; r < rounds && !image.empty(); ++r) {
        const size_t at = random() % image.size();
        const unsigned kind = random() % 5;
        if (kind == 0) image[at] = (unsigned char)(image[at] ^ (1u << (random() % 8)));
        if (kind == 1) image[at] = 0;
        if (kind == 2) image[at] = 0xFF;
        if (kind == 3) image.resize(at + 1);
        if (kind == 4)
            image.insert(image.begin() + long(at), image.begin(), image.end() - long(at));
    }
    return image;
}

// The entry over damaged images, bounded in count and time; a crash, leak or undefined
// behaviour fails the sanitizer build.
TEST(CsaShowLoadFuzz, DamagedImagesNeverCrash) {
    const std::vector<std::vector<unsigned char>> inputs = seeds();
    std::mt19937 random(20270101);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int runs = 0;
    for (const auto& image : inputs) csaShowLoadFuzzOne(image.data(), image.size());
    while (runs < 3000 && std::chrono::steady_clock::now() < deadline) {
        const std::vector<unsigned char> input =
            damaged(inputs[size_t(runs++) % inputs.size()], random);
        csaShowLoadFuzzOne(input.data(), input.size());
    }
    EXPECT_GT(runs, 50);
}

// Each seed, read as the device reads it, reaches the sampled models and reads back from them.
TEST(CsaShowLoadFuzz, SeedsReachSampledDevices) {
    const std::vector<std::vector<unsigned char>> images = seeds();
    for (size_t i = 0; i < images.size(); ++i) {
        CsaFuzzDevice device;
        device.order = i % 2 ? Qor_BigEndian : Qor_LittleEndian;
        CsaFuzzShowPtr show(new Qor_CsaShow(1, 1));
        ASSERT_TRUE(show->loadFromByteArray(images[i], device, 0)) << i;
        EXPECT_TRUE(ssaFuzzWriteComputed<Qor_Drune3A>(*show)) << i;
        EXPECT_TRUE(ssaFuzzWriteComputed<Qor_Drune1B>(*show)) << i;
        EXPECT_TRUE(ssaFuzzWriteComputed<Qor_Drune1A1K>(*show)) << i;
    }
}

}  // namespace
