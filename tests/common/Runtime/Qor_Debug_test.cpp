/*
 * Covers the text side of the debug output: time stamps, class and method names cut out of
 * compiler-written signatures, and whole error lines. It also covers two stream buffers, one that
 * reads a memory block and one that gathers written text and hands it on in chunks. The error
 * stream is static state of Qor_Object, so a test that attaches its own must detach it again; a
 * later test relies on finding none attached.
 */
#include "Runtime/Qor_Debug.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

#include "Runtime/DebugBuffer.h"
#include "Runtime/Qor_NullOStream.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_StreamBuffer.h"
#include "Runtime/Qor_Thread.h"

namespace {

struct StampCase {
    uint64_t t;
    uint64_t previous;
    const char* expected;
};

TEST(QorDebugStamp, FormatsClockAndDelay) {
    // Times are in milliseconds: 3723456 is 1 h, 2 min, 3 s and 456 ms, and 3723456 - 3723441
    // gives the delay 15. A delay of 99998 is still printed, 99999 turns into dashes, and hours
    // may grow past two digits.
    const StampCase cases[] = {
        {3723456, 3723441, "[01:02:03:456][+00015]"},
        {7633045, 7633033, "[02:07:13:045][+00012]"},
        {99998, 0, "[00:01:39:998][+99998]"},
        {99999, 0, "[00:01:39:999][+-----]"},
        {360000000, 359999000, "[100:00:00:000][+01000]"},
        {0, 0, "[00:00:00:000][+00000]"},
    };
    for (const StampCase& c : cases) {
        // A copy, because getStringTime takes it by reference: it prints the distance from it and
        // then stores t there for the next stamp.
        uint64_t previous = c.previous;
        EXPECT_EQ(Qor_Debug::getStringTime(c.t, previous), c.expected) << c.t;
        EXPECT_EQ(previous, c.t);
    }
}

TEST(QorDebugStamp, LibraryClockStampHasTheLayout) {
    const std::regex layout(R"(\[\d{2,}:\d{2}:\d{2}:\d{3}\]\[\+(\d{5}|-----)\])");
    EXPECT_TRUE(std::regex_match(Qor_Debug::getStringTime(), layout));
}

TEST(QorDebugNames, MethodAndClassNames) {
    const char* connect =
        "virtual bool Qor_TcpSocket::connectToHost(const Qor_HostAddress &, const unsigned int, "
        "unsigned int)";
    // The method name is what lies between the return type and the parameter list; the class is
    // the part before its last ::, and a free function gets :: as its class.
    EXPECT_EQ(methodName(connect), "Qor_TcpSocket::connectToHost");
    EXPECT_EQ(className(connect), "Qor_TcpSocket");
    EXPECT_EQ(className("virtual Qor_String Qor_OrbNetAckPacketWaiter::toString() const"),
              "Qor_OrbNetAckPacketWaiter");
    EXPECT_EQ(methodName("no parenthesis here"), "no parenthesis here");
    EXPECT_EQ(methodName("f(int)"), "f");
    EXPECT_EQ(className("int freeFunction(int)"), "::");
    EXPECT_EQ(className("void A::B::c()"), "A::B");
}

// What gcc and clang write for templates, unnamed namespaces, operators and parameters that
// hold parentheses: the name is cut outside their brackets.
TEST(QorDebugNames, NamesWithBracketsAndBlanksInside) {
    struct Case {
        const char* pretty;
        const char* method;
        const char* klass;
    } const cases[] = {
        {"bool Qor_VarnNet<M, T>::sendEvent(const std::string&, int) [with M = Qor_Varn2A; T = "
         "Qor_Varn2ANetTraits; std::string = std::__cxx11::basic_string<char>]",
         "Qor_VarnNet<M, T>::sendEvent", "Qor_VarnNet<M, T>"},
        {"void {anonymous}::Reporter::report()", "{anonymous}::Reporter::report",
         "{anonymous}::Reporter"},
        {"void (anonymous namespace)::Reporter::report()",
         "(anonymous namespace)::Reporter::report", "(anonymous namespace)::Reporter"},
        {"void Pool::run(void (*)(int), int)", "Pool::run", "Pool"},
        {"std::pair<int, int> A<std::pair<int, int> >::get() const", "A<std::pair<int, int> >::get",
         "A<std::pair<int, int> >"},
        {"bool A::operator<(const A&) const", "A::operator<", "A"},
        {"bool A::operator>(const A&) const", "A::operator>", "A"},
        {"int A::operator()(int)", "A::operator()", "A"},
        {"A::operator bool() const", "A::operator bool", "A"},
        {"void f<std::string>(int)", "f<std::string>", "::"},
    };
    // Blanks, parentheses and :: inside brackets must not cut the name, which is why the free
    // template function over std::string still has no class. The signs of the comparison and call
    // operators belong to the name and open no bracket.
    for (const Case& c : cases) {
        EXPECT_EQ(methodName(c.pretty), c.method) << c.pretty;
        EXPECT_EQ(className(c.pretty), c.klass) << c.pretty;
    }
}

class QorDebugErrorLine : public ::testing::Test {
protected:
    void SetUp() override { Qor_Object::setClassErrorStream(&text); }
    // The stream is a member and dies with the test, so the static pointer to it must be cleared
    // first.
    void TearDown() override { Qor_Object::setClassErrorStream(nullptr); }
    std::ostringstream text;
};

struct Reporter : Qor_Object {
    void report() { QOR_ERROR_LINE(this, "socket creation error " << 42); }
};

TEST_F(QorDebugErrorLine, ErrorLineCarriesStampThreadAndMethod) {
    Reporter reporter;
    reporter.report();
    // The thread number is known only at run time, and compilers spell the unnamed namespace in
    // two ways, so the line is matched by a pattern.
    const std::string expected =
        "\\[Erro\\]\\[" + std::to_string(Qor_Thread::callingThreadID()) +
        "\\]\\[(\\{anonymous\\}|\\(anonymous namespace\\))::Reporter::report\\] socket creation "
        "error 42\n";
    EXPECT_TRUE(
        std::regex_match(text.str(), std::regex(R"(\[[0-9:]+\]\[\+[0-9-]{5}\])" + expected)))
        << text.str();
}

TEST_F(QorDebugErrorLine, ExplicitMethodAndStaticLine) {
    Qor_Debug::writeErrorLine(nullptr, "Qor_Thread::kill", "text");
    EXPECT_NE(text.str().find("][Qor_Thread::kill] text\n"), std::string::npos) << text.str();
}

TEST(QorDebugStreams, NothingAttachedWritesNowhere) {
    Reporter reporter;
    // Compares addresses: with nothing attached, both calls must hand out the one null stream.
    EXPECT_EQ(&reporter.getClassErrorStream(), &Qor_NullOStream::getInstance());
    EXPECT_EQ(&Qor_Object::Qor_StaticInfoStream("x"), &Qor_NullOStream::getInstance());
    reporter.report();  // must not crash nor write
}

TEST(QorStreamBuffer, SeeksFromEachOrigin) {
    const char data[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    Qor_StreamBuffer buffer(data, uint64_t{10});
    std::istream in(&buffer);
    in.seekg(-3, std::ios_base::end);
    EXPECT_EQ(in.tellg(), 7);
    char read[4] = {};
    in.read(read, 3);
    EXPECT_EQ(std::string(read, 3), "789");
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(in.eof());

    // Reading past the end has also set the fail bit, and seekg does nothing on a failed stream,
    // so the state is cleared first. Then 2 + 3 lands on the character 5.
    in.clear();
    in.seekg(2, std::ios_base::beg);
    in.seekg(3, std::ios_base::cur);
    EXPECT_EQ(in.get(), '5');
    in.seekg(11, std::ios_base::beg);  // outside the block
    EXPECT_TRUE(in.fail());
}

TEST(QorStreamBuffer, ReadsVectorInPlaceAndEmpty) {
    const std::vector<unsigned char> bytes = {0x41, 0x42, 0xFF};
    Qor_StreamBuffer buffer(bytes);
    std::istream in(&buffer);
    EXPECT_EQ(in.get(), 0x41);
    EXPECT_EQ(in.get(), 0x42);
    // Taken as a signed char, 0xFF would become -1 and look like the end of the data; it must
    // arrive as 255.
    EXPECT_EQ(in.get(), 0xFF);
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());

    Qor_StreamBuffer empty;
    std::istream none(&empty);
    EXPECT_EQ(none.get(), std::char_traits<char>::eof());
}

class Collecting : public DebugBuffer {
public:
    explicit Collecting(int size) : DebugBuffer(size) {}
    // The rest must be flushed here: once the base destructor runs, a virtual call no longer
    // reaches this class's writeString, and chunks is gone.
    ~Collecting() override { sync(); }
    std::vector<std::string> chunks;

protected:
    void writeString(const std::string& text) override { chunks.push_back(text); }
};

TEST(QorDebugBuffer, BufferedTextArrivesOnFlush) {
    Collecting buffer(16);
    std::ostream out(&buffer);
    out << "hello";
    EXPECT_TRUE(buffer.chunks.empty());
    out << std::flush;
    ASSERT_EQ(buffer.chunks.size(), 1u);
    EXPECT_EQ(buffer.chunks[0], "hello");
    out << "0123456789abcdefXY" << std::flush;  // overflows once
    std::string all;
    // Starts at 1 to skip the earlier hello. The 18 characters don't fit into 16, and joining the
    // chunks leaves open where the text is cut.
    for (size_t i = 1; i < buffer.chunks.size(); ++i) all += buffer.chunks[i];
    EXPECT_EQ(all, "0123456789abcdefXY");
}

TEST(QorDebugBuffer, UnbufferedSendsOneCharacterAtATime) {
    // Size 0 turns buffering off, so the text arrives without a flush.
    Collecting buffer(0);
    std::ostream out(&buffer);
    out << "abc";
    EXPECT_EQ(buffer.chunks, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
