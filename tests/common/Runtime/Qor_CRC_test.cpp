/*
 * Checks the 16-bit CRC three ways: its table against a bit-by-bit computation, its buffer and
 * step forms against a known check value, and its results on random data against python's
 * binascii.crc_hqx, started from the same 0xFFFF.
 */
#include "Runtime/Qor_CRC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/ToolRun.h"

namespace {

TEST(QorCRC, TableIsTheMsbFirstPolynomial) {
    for (uint32_t i = 0; i < 256; ++i) {
        // The index enters at the top of 16 bits. For 3, six shifts give 0xC000, the next two each
        // fold in 0x1021, and the low 16 bits end as 0x3063. Bits shifted out pile up above, hence
        // the mask in the comparison.
        uint32_t crc = i << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000u) ? (crc << 1) ^ 0x1021u : crc << 1;
        ASSERT_EQ(Qor_CRC::Crc16Tab[i], crc & 0xFFFFu) << i;
    }
    EXPECT_EQ(Qor_CRC::Crc16Tab[3], 0x3063u);
}

TEST(QorCRC, CheckValueAndEmptyInput) {
    const std::string digits = "123456789";
    const std::vector<unsigned char> bytes(digits.begin(), digits.end());
    EXPECT_EQ(Qor_CRC::CRC16(bytes), 0x29B1);
    EXPECT_EQ(Qor_CRC::CRC16(bytes.data(), bytes.size()), 0x29B1);
    EXPECT_EQ(Qor_CRC::CRC16(std::vector<unsigned char>()), 0xFFFF);

    // The step form folds from any start value; from 0xFFFF it equals the buffer form.
    uint16_t crc = 0xFFFF;
    for (unsigned char b : bytes) crc = Qor_CRC::CRC16(b, crc);
    EXPECT_EQ(crc, 0x29B1);
    EXPECT_EQ(Qor_CRC::CRC16(uint8_t(1), uint16_t(0)), 0x1021);
}

TEST(QorCRC, MatchesPythonCrcHqxOnRandomData) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "python3 missing";
    std::mt19937 random(20240611);
    char dirTemplate[] = "/tmp/qor_crc_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;

    std::vector<uint16_t> expected;
    std::string files;
    for (size_t length : {1u, 2u, 255u, 1000u, 65537u}) {
        std::vector<unsigned char> data(length);
        for (auto& b : data) b = uint8_t(random());
        const std::string path = dir + "/d" + std::to_string(length);
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before python reads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(data.data()), length);
        expected.push_back(Qor_CRC::CRC16(data));
        files += " " + path;
    }
    bool ok = false;
    const std::string output = runTool(
        "python3 -c 'import binascii,sys\nfor p in sys.argv[1:]: "
        "print(binascii.crc_hqx(open(p,\"rb\").read(), 0xFFFF))'" +
            files,
        &ok);
    // Removed before ok is checked, because a failed ASSERT leaves the test at once.
    runTool("rm -rf " + dir);
    ASSERT_TRUE(ok) << output;
    std::istringstream lines(output);
    // python prints one number per file in argument order, the order in which expected was filled.
    for (uint16_t value : expected) {
        unsigned python = 0;
        ASSERT_TRUE(lines >> python);
        EXPECT_EQ(value, python);
    }
}

}  // namespace
