#include "Qor_Error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

// The table of texts as users see it; every code with a text of its own.
std::map<int, std::string> expectedTexts() {
    return {
        {0, "[Qor] No error"},
        {1, "[Qor] Unknown error"},
        {4, "[Qor][Network] Invalid socket (should be caught by Qor)"},
        {12, "[Qor] An attempt has been made to access a device that is not opened"},
        {17, "[Qor] Timeout error"},
        {19, "[Qor] Functionality not supported (by the current device, by current platform, ...)"},
        {39,
         "[System][Network] ENOBUFS: Insufficient buffer space is available. \n"
         "The socket cannot be created until sufficient resources are freed."},
        {90, "[IAP] lash programming hardware interface is busy"},
        {98, "[IAP] Code read protection enabled"},
        {117, "[ISSP] Imcomplete fransfer data"},
        {126, "[fatFS] File not found"},
        {147, "Wrong password!"},
        {157, "[RDM] The RDM answer is NACK with REASON Hardawre Fault"},
        {197, "[Qor] FindMe is not ready"},
    };
}

TEST(QorErrorTexts, SelectedTextsAreExact) {
    for (const auto& [code, text] : expectedTexts())
        EXPECT_EQ(Qor_Error::getErrorDescription(static_cast<Qor_ErrorCode>(code)), text) << code;
}

TEST(QorErrorTexts, CodesWithoutTextShowTheUnknownText) {
    for (int code : {25, 53, 65, 72, 76, 78, 99, 101, 104, 166, 179, 183, 185})
        EXPECT_EQ(Qor_Error::getErrorDescription(static_cast<Qor_ErrorCode>(code)),
                  "[Qor] Unknown error")
            << code;
}

TEST(QorErrorTexts, OutsideTheTableIsEmpty) {
    for (int code : {198, 1000, -1})
        EXPECT_EQ(Qor_Error::getErrorDescription(static_cast<Qor_ErrorCode>(code)), "") << code;
    EXPECT_TRUE(Qor_Error::performStaticTest());
}

TEST(QorErrorTexts, EveryTextOpensWithItsOriginTag) {
    const std::pair<const char*, std::vector<std::pair<int, int>>> tags[] = {
        {"[Qor][Network] ", {{4, 4}, {52, 52}}},
        {"[System][Network] ",
         {{2, 2},
          {5, 6},
          {13, 13},
          {32, 32},
          {38, 39},
          {41, 41},
          {59, 59},
          {121, 121},
          {154, 154}}},
        {"[Generic] ", {{23, 24}, {28, 31}, {33, 33}}},
        {"[MVTR] ", {{67, 70}}},
        {"[IAP] ", {{80, 98}}},
        {"[ISSP] ", {{106, 120}}},
        {"[fatFS] ", {{123, 141}}},
        {"[DALI] ", {{143, 146}}},
        {"[RDM] ", {{152, 152}, {155, 165}}},
        {"[DiskIo] ", {{187, 188}}},
    };
    for (const auto& [tag, ranges] : tags)
        for (auto [from, to] : ranges)
            for (int code = from; code <= to; ++code)
                EXPECT_EQ(
                    Qor_Error::getErrorDescription(static_cast<Qor_ErrorCode>(code)).rfind(tag, 0),
                    0u)
                    << code;
}

TEST(QorErrorTexts, CodeArithmeticForDeviceStatusRanges) {
    EXPECT_EQ(static_cast<Qor_ErrorCode>(Qor_Error_FATFS_BASE) + 4, 126);
    EXPECT_EQ(static_cast<Qor_ErrorCode>(Qor_Error_IAP_BASE) + 19u, 98);
    EXPECT_EQ(Qor_Error_Qor_TimeOut - 1, 16);
}

TEST(QorErrorTexts, DescriptionOfCode39SpansThreeLines) {
    Qor_Object::setErrorD(Qor_Error_System_Network_NoBuffers, "socket()");
    const std::string text = Qor_Object::getLastErrorDescription();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

}  // namespace
