/*
 * Runs decode and encode requests that answer later through a delegate, and checks the text, the
 * tag and the key index they leave behind. A test starts a request, waits until the recorder has
 * counted the answer, and then reads the stored result. The index of the current key is shared by
 * the whole process: a decode that succeeds may move it, and the next encode uses it, so the order
 * of calls within a test matters.
 */
#include "Tarnwick/Cryptographer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "TarnwickTestSupport.h"

using namespace Tarnwick;
using TarnwickTest::Events;

namespace {

// Answers may arrive on another thread, so each is stored inside events.add; a test waits on the
// count before it reads the vectors.
class Recorder : public CryptographerDelegate {
public:
    void onDecodeResult(const std::string& text, int64_t TAG) override {
        events.add([&] { results.push_back({"decode", text, TAG}); });
    }
    void onEncodeResult(const FilePtr& file, int64_t TAG) override {
        events.add([&] { results.push_back({"encode", file->getPath(), TAG}); });
    }
    void onEncodeError(const FilePtr& file, const CryptographerException& error,
                       int64_t TAG) override {
        events.add([&] {
            results.push_back({"error", error.message(), TAG});
            // Reasons grow with errors alone, so an index here matches one in results just when no
            // successful answer came before it.
            reasons.push_back(error.reason());
        });
        (void)file;
    }
    struct Result {
        std::string kind, text;
        int64_t tag;
    };
    Events events;
    std::vector<Result> results;
    std::vector<std::string> reasons;
};

class CryptographerTest : public TarnwickTest::DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        // The key index outlives a test, so it is put back to 0 both before and after. Without
        // that a test would start its key trial wherever the last one stopped.
        CryptographerExecutor::setCurrentKey(0);
    }
    void TearDown() override {
        CryptographerExecutor::setCurrentKey(0);
        DocumentsTest::TearDown();
    }
    // Turns the asynchronous call into a blocking one, with the fixed tag 7 and no serial lock. If
    // no answer comes, the expectations fail and an empty Result is returned, which avoids reading
    // past the end of the vector.
    Recorder::Result decode(const std::string& path) {
        auto recorder = std::make_shared<Recorder>();
        Cryptographer::decode(std::make_shared<File>(path), recorder, nullptr, 7);
        EXPECT_TRUE(recorder->events.waitFor(1));
        std::lock_guard<std::mutex> lock(recorder->events.mutex());
        EXPECT_EQ(recorder->results.size(), 1u);
        return recorder->results.empty() ? Recorder::Result{} : recorder->results[0];
    }
    const std::string doc = "<TOVFILE TYPE=\"FYXLIBRARY\"><FYXLIBRARY/></TOVFILE>";
};

TEST_F(CryptographerTest, KeyTrialStartsAtTheCurrentKeyAndKeepsTheOneThatWorked) {
    std::string second = writeEnciphered("second.fyx2", doc, 1);
    auto result = decode(second);
    EXPECT_EQ(result.text, doc);
    EXPECT_EQ(result.tag, 7);
    EXPECT_EQ(CryptographerExecutor::currentKey(), 1);

    // What is written now uses the second key.
    auto recorder = std::make_shared<Recorder>();
    auto out = std::make_shared<File>(documents + "/out.fyx2");
    Cryptographer::encode(doc, out, recorder, nullptr, 9);
    ASSERT_TRUE(recorder->events.waitFor(1));
    EXPECT_EQ(recorder->results[0].kind, "encode");
    // The output is deciphered directly with the second key, without Cryptographer's key trial,
    // which would also accept a file written with the first.
    EXPECT_EQ(ARACrypt().transformString("NilMarshOak", read(out->getPath())), doc);

    // A file of the first key is found after one miss, and the index moves back.
    std::string first = writeEnciphered("first.fyx2", doc, 0);
    EXPECT_EQ(decode(first).text, doc);
    EXPECT_EQ(CryptographerExecutor::currentKey(), 0);
}

TEST_F(CryptographerTest, NoMatchingKeyGivesEmptyTextAndKeepsTheIndex) {
    CryptographerExecutor::setCurrentKey(1);
    std::string other = write("other.fyx2", ARACrypt().transformString("another key", doc));
    EXPECT_EQ(decode(other).text, "");
    // A file that no key opens leaves the index at 1, so it cannot change the key used for the
    // next write.
    EXPECT_EQ(CryptographerExecutor::currentKey(), 1);
}

TEST_F(CryptographerTest, DecodedOutcomes) {
    // The text is cut after the last closing tag, not the first: "garbage</TOVFILE>" stays and
    // "tail" goes. A text with an opening marker but no closing tag counts as undecodable and
    // gives an empty string.
    struct Case {
        const char* name;
        std::string plain;
        std::string expected;
    } cases[] = {
        {"trailing bytes dropped", doc + "garbage</TOVFILE>tail", doc + "garbage</TOVFILE>"},
        {"settings document", "<SETTINGS a=\"1\"></SETTINGS>\n\n", "<SETTINGS a=\"1\"></SETTINGS>"},
        {"marker but no closing tag", "<SETTINGS a=\"1\">", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode(writeEnciphered(std::string(c.name) + ".fyx2", c.plain)).text, c.expected)
            << c.name;
    }
    // An empty file is told apart from a failed decode: it gives the word "Empty" instead of an
    // empty string.
    EXPECT_EQ(decode(write("empty.fyx2", "")).text, "Empty");
    // Invalid UTF-8 is replaced, not passed on.
    std::string odd = "<TOVFILE>\xC3(</TOVFILE>";
    // 0xC3 opens a two-byte sequence, but "(" cannot continue it. So that one byte becomes U+FFFD,
    // written EF BF BD, and the bracket is kept.
    EXPECT_EQ(decode(writeEnciphered("odd.fyx2", odd)).text, "<TOVFILE>\xEF\xBF\xBD(</TOVFILE>");
}

TEST_F(CryptographerTest, RefusedRequestsThrowAndStartNothing) {
    auto recorder = std::make_shared<Recorder>();
    auto missing = std::make_shared<File>(documents + "/missing.fyx2");
    try {
        Cryptographer::decode(missing, recorder, nullptr, 1);
        FAIL() << "no throw";
    } catch (const CryptographerException& e) {
        EXPECT_TRUE(e == CryptographerException::sdk_EXCEPTION__CRYPTO__DATA_IS_EMPTY);
        EXPECT_STREQ(e.message(), "The passed datas are empty");
    }
    EXPECT_THROW(Cryptographer::encode("", missing, recorder, nullptr, 1), CryptographerException);
    // An empty text is refused before the target is opened, so no empty file is left behind.
    EXPECT_FALSE(missing->exist());
    EXPECT_EQ(recorder->events.count(), 0);
}

TEST_F(CryptographerTest, FailedWriteIsReportedAsAFailure) {
    auto recorder = std::make_shared<Recorder>();
    auto unwritable = std::make_shared<File>(documents + "/no/such/folder/out.fyx2");
    // A missing folder does not make encode throw. It is found out during the write and reported
    // through onEncodeError with the caller's tag.
    Cryptographer::encode(doc, unwritable, recorder, nullptr, 3);
    ASSERT_TRUE(recorder->events.waitFor(1));
    EXPECT_EQ(recorder->results[0].kind, "error");
    EXPECT_EQ(recorder->results[0].text, "I/O exception");
    // The system's reason names the file, for the user to be told what is missing and why.
    EXPECT_EQ(recorder->reasons[0], "cannot create a temporary file for " + unwritable->getPath() +
                                        ": No such file or directory");
    EXPECT_EQ(recorder->results[0].tag, 3);
}

class OverlapProbe : public Recorder {
public:
    void onDecodeResult(const std::string& text, int64_t TAG) override {
        int now = ++inside;
        int seen = maxInside.load();
        // Raises the maximum without a lock: a failed exchange reloads seen, so the loop ends once
        // this thread has stored its count or another has stored one at least as high.
        while (now > seen && !maxInside.compare_exchange_weak(seen, now)) {
        }
        // Staying inside for a while gives a second callback time to overlap if the queue allowed
        // it.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --inside;
        // The answer is counted last, so when the twelfth has been waited for, maxInside already
        // covers all twelve callbacks.
        Recorder::onDecodeResult(text, TAG);
    }
    std::atomic<int> inside{0}, maxInside{0};
};

TEST_F(CryptographerTest, RequestsOnOneSerialLockNeverOverlap) {
    auto lock = Platform::DispatchQueue::makeSerial("test-lock");
    std::string path = writeEnciphered("a.fyx2", doc);
    auto probe = std::make_shared<OverlapProbe>();
    for (int tag = 0; tag < 12; ++tag) {
        Cryptographer::decode(std::make_shared<File>(path), probe, lock, tag);
    }
    ASSERT_TRUE(probe->events.waitFor(12));
    EXPECT_EQ(probe->maxInside.load(), 1);
}
}  // namespace
