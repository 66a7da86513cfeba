/*
 * Checks a table that turns a device type and a raw product word into a product code, the
 * conversion back to a word, and the ordered lists of product codes a device type supports.
 */
#include "ObjectModel/Qor_OldProductCodeConverter.h"

#include <gtest/gtest.h>

#include "OrbDevices/Qor_OrbDevice.h"

namespace {

struct RawCase {
    int32_t typeId;
    // Unsigned so that words with the top bit set fit the braces without narrowing; the test casts
    // them to int32_t.
    uint32_t raw;
    int32_t code;
};

class ProductCodeOfRawWord : public ::testing::TestWithParam<RawCase> {};

TEST_P(ProductCodeOfRawWord, Converts) {
    const RawCase& c = GetParam();
    EXPECT_EQ(Qor_OldProductCodeConverter::convertToProductCode(
                  static_cast<Qor_DeviceTypeId>(c.typeId), static_cast<int32_t>(c.raw))
                  .value,
              c.code);
}

// For type 61 the edges are visible: 0x80000038 gives 56 (0x38), 0x80000039 gives -2, and
// 0x7FFFFFFF, without the top bit, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ProductCodeOfRawWord,
    ::testing::Values(RawCase{31, 0x10001, 4}, RawCase{33, 0x10001, 24}, RawCase{6, 0x141, 38},
                      RawCase{9, 0x1000005, 34}, RawCase{7, 0x481, 0}, RawCase{61, 0x80000000u, 0},
                      RawCase{61, 0x80000038u, 56}, RawCase{61, 0x80000039u, -2},
                      RawCase{61, 0xFFFFFFFFu, -2}, RawCase{61, 0x7FFFFFFFu, 0}, RawCase{3, 0, 0},
                      RawCase{25, 0x40000000u, 23}));

TEST(ProductCodes, ProductionWordsReadBack) {
    EXPECT_EQ(
        static_cast<uint32_t>(Qor_OldProductCodeConverter::QorProductCodeToProductionCode(22)),
        0x80000016u);
    EXPECT_EQ(
        static_cast<uint32_t>(Qor_OldProductCodeConverter::QorProductCodeToProductionCode(-1)),
        0xFFFFFFFFu);
    for (Qor_ProductCode code = 0; code < 57; code++) {
        const int32_t word = Qor_OldProductCodeConverter::QorProductCodeToProductionCode(code);
        // Negative means that the top bit is set, as in 0x80000016 for code 22 (0x16). Words
        // without it are not read back here.
        if (word < 0) {
            EXPECT_EQ(
                Qor_OldProductCodeConverter::convertToProductCode(Qor_DeviceType_Parvo11A, word),
                code);
        }
    }
    EXPECT_TRUE(Qor_OldProductCodeConverter::performStaticTest());
}

TEST(ProductCodes, SupportedListsPerType) {
    using V = std::vector<Qor_ProductCode>;
    const auto list = [](int32_t id) {
        V out;
        for (Qor_ProductCode c : Qor_OrbDevice::getSupportedProductsCodesForDeviceTypeId(
                 static_cast<Qor_DeviceTypeId>(id)))
            out.push_back(c);
        return out;
    };
    EXPECT_EQ(list(51), (V{0, 51, 27}));
    EXPECT_EQ(list(3), V{});
    EXPECT_EQ(list(20), (V{7, 8, 14, 16, 18, 22, 27, 35, 44}));
}

}  // namespace
