/*
 * Checks that the different calls of Qor_Writer all end in two overridable functions, the stream
 * form of writeFile and emitWritingProgress. A recording subclass overrides both and keeps what
 * arrives, so each test calls an inherited entry point and then reads the recorded path, bytes or
 * reports. Progress has state: the latest big step is remembered by the writer and carried into
 * the later file reports, so the order of the calls matters.
 */
#include "StandAlone/Qor_Writer.h"

#include <gtest/gtest.h>

#include <istream>
#include <iterator>

namespace {

struct Report {
    uint32_t index;
    uint32_t count;
    std::wstring text;
};

class RecordingWriter : public Qor_Writer {
public:
    using Qor_Writer::writeFile;
    // Overriding one overload hides the inherited ones by C++ name lookup; the using declaration
    // above keeps the vector form callable on this class.
    bool writeFile(const std::string& path, std::istream& stream, uint64_t size) override {
        lastPath = path;
        lastSize = size;
        lastBytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        return true;
    }
    void emitWritingProgress(uint32_t index, uint32_t count, const Qor_WString& text) override {
        reports.push_back({index, count, text});
    }
    std::string lastPath, lastBytes;
    // Starts at a value that no test here writes, so a size that was never handed on cannot pass
    // for 0.
    uint64_t lastSize = 99;
    std::vector<Report> reports;
};

TEST(QorWriter, VectorIsHandedOnAsAStream) {
    RecordingWriter writer;
    EXPECT_TRUE(writer.writeFile("s0000001.nsa", std::vector<unsigned char>{'a', 0, 'b'}));
    EXPECT_EQ(writer.lastPath, "s0000001.nsa");
    EXPECT_EQ(writer.lastSize, 3u);
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a".
    EXPECT_EQ(writer.lastBytes, std::string("a\0b", 3));

    EXPECT_TRUE(writer.writeFile("empty", std::vector<unsigned char>()));
    EXPECT_EQ(writer.lastSize, 0u);
    EXPECT_EQ(writer.lastBytes, "");
}

TEST(QorWriter, FileProgressCarriesTheBigStep) {
    RecordingWriter writer;
    writer.emitOpenFile();  // before any big step
    ASSERT_EQ(writer.reports.size(), 1u);
    EXPECT_EQ(writer.reports[0].index, 0u);
    EXPECT_EQ(writer.reports[0].count, 0u);
    EXPECT_EQ(writer.reports[0].text, L" (Opening File for writing)");

    // From here the step's 2, 7 and text stay in force: the file reports below put their own text
    // in brackets behind it, and the 40 and 50 of the file progress do not show up in index or
    // count.
    writer.emitBigStepWritingProgress(2, 7, Qor_WString(L"Writing scene \u00e9t\u00e9"));
    writer.emitCloseFile();
    writer.emitFileWritingProgress(40, 50, Qor_WString(L"x"));
    ASSERT_EQ(writer.reports.size(), 4u);
    EXPECT_EQ(writer.reports[1].text, L"Writing scene \u00e9t\u00e9");
    EXPECT_EQ(writer.reports[2].text, L"Writing scene \u00e9t\u00e9 (Closing File )");
    EXPECT_EQ(writer.reports[3].text, L"Writing scene \u00e9t\u00e9 (x)");
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(writer.reports[i].index, 2u);
        EXPECT_EQ(writer.reports[i].count, 7u);
    }
}

TEST(QorWriter, WrittenByteTexts) {
    // With a total, the text is a percentage padded to four places: 512 of 1024 gives "  50". With
    // a total of 0 there is nothing to divide by, so the byte count is shown, or empty brackets
    // when that is 0 too. The last count does not fit in 32 bits.
    const std::tuple<uint64_t, uint64_t, const wchar_t*> cases[] = {
        {512, 1024, L"S (  50 %)"},
        {0, 1024, L"S (   0 %)"},
        {1024, 1024, L"S ( 100 %)"},
        {1, 3, L"S (  33 %)"},
        {300, 0, L"S (300 bytes written)"},
        {0, 0, L"S ()"},
        {5000000000ull, 0, L"S (5000000000 bytes written)"}};
    for (const auto& [written, total, text] : cases) {
        RecordingWriter writer;
        writer.emitBigStepWritingProgress(1, 2, Qor_WString(L"S"));
        writer.emitWrittenByte(written, total);
        ASSERT_EQ(writer.reports.size(), 2u);
        EXPECT_EQ(writer.reports[1].text, text) << written << "/" << total;
    }
}

}  // namespace
