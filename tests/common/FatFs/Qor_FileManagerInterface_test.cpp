// What every file store shares: progress texts, availability and the in-memory writes.
#include "Interfaces/Qor_FileManagerInterface.h"

#include <gtest/gtest.h>

#include "Runtime/Qor_Object.h"

namespace {

// Runs the base class of the file stores against a store that touches no device: it records what
// reaches it and answers from public fields the tests set. Progress goes from emitWrittenBytes
// straight to a listener that keeps values, maxima and texts in parallel vectors. The availability
// tests count the requests reaching the store, to tell a kept answer from a fresh one. The
// in-memory overloads of writeFile are judged by the totals and bytes arriving at the stream
// overload.
class FakeStore : public Qor_FileManagerInterface {
public:
    explicit FakeStore(Type type = NetPackets, bool asks = false)
        : Qor_FileManagerInterface(false, type), _asks(asks) {}
    // totals gains an entry per call while streamed is overwritten, so after several writes it
    // holds the bytes of the last one alone.
    bool writeFile(const std::string&, std::istream& stream, uint64_t total) override {
        totals.push_back(total);
        streamed.assign(std::istreambuf_iterator<char>(stream), {});
        return true;
    }
    using Qor_FileManagerInterface::writeFile;
    bool readFile(const std::string&, std::vector<unsigned char>&, bool) override { return false; }
    bool formatMemory() override { return false; }
    uint64_t getMemorySize() override { return memorySize; }
    bool eraseFile(const std::string&) override { return false; }
    bool isGetFreeBytesCountSupported() const override { return false; }
    uint64_t getFreeBytesCount(bool*) override { return 0; }
    bool canFormatMemory() const override { return false; }
    bool isAvailableSupported() override { return _asks; }
    // The request is counted before the failure check, so a failed one counts too; on failure the
    // caller's value is left as it was.
    bool isAvailableRequest(bool& available) override {
        ++requests;
        if (failRequest) return false;
        available = answer;
        return true;
    }

    uint64_t memorySize = 0;
    bool answer = true;
    bool failRequest = false;
    int requests = 0;
    std::vector<uint64_t> totals;
    std::string streamed;

private:
    bool _asks;
};

class Texts : public Qor_FileManagerInterface::CallBackOnProgress {
public:
    void onFileWritingProgress(const Qor_Device*, uint32_t value, uint32_t maximum,
                               const Qor_WString& text) override {
        values.push_back(value);
        maxima.push_back(maximum);
        texts.push_back(text);
    }
    void onFileReadingProgress(const Qor_Device*, uint32_t, uint32_t, const Qor_WString&) override {
    }
    std::vector<uint32_t> values, maxima;
    std::vector<std::wstring> texts;
};

TEST(FileManager, WrittenBytesTexts) {
    // The halves among the cases are 0.5, 12.5 and 87.5 percent, which become 0, 12 and 88: the
    // even neighbour wins.
    const struct {
        uint64_t written, total;
        const wchar_t* text;
    } cases[] = {{512, 1024, L"  50 %"},
                 {1024, 1024, L" 100 %"},
                 {700, 0, L"700 bytes written"},
                 {0, 0, L""},
                 {0x100000200ull, 0x100000400ull, L" 100 %"},  // text from all 64 bits
                 // Halves round to even, as printf rounds; past 9999 the field grows.
                 {1, 200, L"   0 %"},
                 {5, 40, L"  12 %"},
                 {7, 8, L"  88 %"},
                 {300000, 3, L"10000000 %"},
                 {1ull << 60, 1, L"115292150460684697600 %"}};
    FakeStore store;
    Texts texts;
    store.addFileCallBackProgress(&texts);
    for (const auto& c : cases) store.emitWrittenBytes(nullptr, c.written, c.total);
    // Results are matched by position, so a call that sent no notice, even 0 of 0 with its empty
    // text, would shift the later cases.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(texts.texts[i], cases[i].text) << i;
        // Value and maximum are cut to 32 bits, the text is not: 0x100000200 of 0x100000400
        // arrives as 0x200 of 0x400, which alone would read 50 %.
        EXPECT_EQ(texts.values[i], uint32_t(cases[i].written)) << i;
        EXPECT_EQ(texts.maxima[i], uint32_t(cases[i].total)) << i;
    }
}

TEST(FileManager, AvailabilityWithoutARequestComesFromTheSize) {
    FakeStore store;
    // Starts as true, so the false expected below must have been written by the call.
    bool available = true;
    EXPECT_TRUE(store.isAvailable(available));
    EXPECT_FALSE(available);
    store.memorySize = 1024;
    EXPECT_TRUE(store.isAvailable(available));
    EXPECT_TRUE(available);
    EXPECT_EQ(store.requests, 0);
}

TEST(FileManager, AvailabilityIsAskedUntilAnsweredThenKept) {
    FakeStore store(FakeStore::FatFsNet, true);
    bool available = false;
    store.failRequest = true;
    EXPECT_FALSE(store.isAvailable(available));
    store.failRequest = false;
    EXPECT_TRUE(store.isAvailable(available));
    EXPECT_TRUE(available);
    EXPECT_TRUE(store.isAvailable(available));
    // One failed and one answered request make 2. The third call was served from the kept answer;
    // a failure keeps nothing, or the second call would not have asked.
    EXPECT_EQ(store.requests, 2);
    // Replaces the kept answer without a request, although the store itself would still answer
    // true.
    store.setIsAvailable(false);
    EXPECT_TRUE(store.isAvailable(available));
    EXPECT_FALSE(available);
    EXPECT_EQ(store.requests, 2);
}

TEST(FileManager, BaseCannotAskTheDevice) {
    // FakeStore overrides the request, so a class below it reaches the base version by its
    // qualified name.
    class Plain : public FakeStore {
    public:
        bool isAvailableRequest(bool& available) override {
            return Qor_FileManagerInterface::isAvailableRequest(available);
        }
    } store;
    bool available = true;
    EXPECT_FALSE(store.isAvailableRequest(available));
    EXPECT_FALSE(available);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

TEST(FileManager, InMemoryWritesGoThroughTheStream) {
    FakeStore store;
    // Empty content still reaches the stream overload once, which gives the leading 0 in totals.
    EXPECT_TRUE(store.writeFile("a", std::vector<unsigned char>{}));
    const unsigned char bytes[] = {'x', 'y', 'z'};
    EXPECT_TRUE(store.writeFile("b", bytes, 3));
    EXPECT_EQ(store.totals, (std::vector<uint64_t>{0, 3}));
    EXPECT_EQ(store.streamed, "xyz");
}

TEST(FileManager, StoreTypesRegisterTheirInterfaceType) {
    const FakeStore packets(FakeStore::NetPackets), fat(FakeStore::FatFsUsb);
    EXPECT_EQ(packets.getInterfaceType(), Qor_InterfaceType_FileManager);
    EXPECT_FALSE(packets.isBasedOnFatFs());
    EXPECT_EQ(fat.getInterfaceType(), Qor_InterfaceType_OrbFatFsFileManager);
    EXPECT_TRUE(fat.isBasedOnFatFs());
    EXPECT_EQ(fat.getInterfaceName(), "File manager");
}

}  // namespace
