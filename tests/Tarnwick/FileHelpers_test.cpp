/*
 * Exercises the file helpers against a temporary documents folder: path handling, reading and
 * writing, pixel conversion, folder clearing and fetching content from a URL. Downloads talk to a
 * small server on the loopback interface, run by the test itself on a thread. Many helpers report
 * failure by a return value or a fixed text instead of an exception, and several checks also make
 * sure that the old content survives a failed call.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "Tarnwick/BMPUtility.h"
#include "Tarnwick/File.h"
#include "Tarnwick/FolderManager.h"
#include "Tarnwick/SdkException.h"
#include "TarnwickTestSupport.h"

using namespace Tarnwick;

namespace {

class FileHelpersTest : public TarnwickTest::DocumentsTest {};

// Serves one canned HTTP reply on a loopback port, once.
class OneShotServer {
public:
    // Port 0 lets the system choose a free port, which getsockname then reads back for url().
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns and waits in the queue until accept takes it.
    explicit OneShotServer(std::string reply, bool answer = true) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_socket, 1);
        // The reply is moved into the closure because the thread outlives the constructor's
        // parameters.
        m_thread = std::thread([this, reply = std::move(reply), answer] {
            int client = ::accept(m_socket, nullptr, nullptr);
            // Reached when the server is destroyed before a client has connected.
            if (client < 0) return;
            char buffer[2048];
            (void)::recv(client, buffer, sizeof buffer, 0);
            if (answer) {
                (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            } else {
                // Silent until the client gives up and closes; bounded so a client that never
                // does cannot hold the test.
                timeval patience{20, 0};
                ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
                while (::recv(client, buffer, sizeof buffer, 0) > 0) {
                }
            }
            ::close(client);
        });
    }
    // On Linux the shutdown wakes an accept that is still waiting, so the join can finish even if
    // no client came. The socket is closed after the join, so the thread cannot use a descriptor
    // number that has since been given to something else.
    ~OneShotServer() {
        ::shutdown(m_socket, SHUT_RDWR);
        m_thread.join();
        ::close(m_socket);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    int m_socket;
    int m_port = 0;
    std::thread m_thread;
};

// The stated length matches the body, so a refused reply is refused for its status or size and not
// as a truncated one.
std::string httpReply(const std::string& body, int status = 200) {
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

TEST_F(FileHelpersTest, PathsAndNames) {
    struct Case {
        const char* given;
        const char* path;
        const char* name;
    } cases[] = {{"file:///a/b", "//a/b", "b"}, {"file://docs", "/docs", "docs"},
                 {"/a/b/", "/a/b/", "b"},       {"abc", "abc", "abc"},
                 {"file:", "file:", "file:"},   {"//", "//", ""}};
    for (const auto& c : cases) {
        File file(c.given);
        EXPECT_EQ(file.getPath(), c.path) << c.given;
        EXPECT_EQ(file.getName(), c.name) << c.given;
    }
    EXPECT_EQ(File("file:///docs/./x//a.fyx2").getNormalizedPath(), "/docs/x/a.fyx2");
    EXPECT_EQ(File("/docs/y/../a.fyx2").getNormalizedPath(),
              File("/docs/a.fyx2").getNormalizedPath());
}

TEST_F(FileHelpersTest, FileOperations) {
    write("list/x.fyx2", "x");
    write("list/.fyx2", "hidden");
    write("list/y", "y");
    auto listed = File(documents + "/list").listFiles();
    std::vector<std::string> names;
    for (auto& f : listed) names.push_back(f->getName());
    // Directory order is not defined, so the names are sorted before comparing. The file whose
    // name starts with a dot is left out of the listing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"x.fyx2", "y"}));

    File folder(documents + "/list");
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_FALSE(folder.isFile());
    File missing(documents + "/missing");
    EXPECT_FALSE(missing.isFile());
    EXPECT_FALSE(missing.isDirectory());
    // The two classes disagree on a missing file: delete_ counts it as done, deleteFile as failed.
    EXPECT_TRUE(missing.delete_());
    EXPECT_FALSE(FileObject(documents + "/missing").deleteFile());
    EXPECT_EQ(missing.readContent(), "Error read file");
    EXPECT_TRUE(missing.readByteContent().empty());

    File made(documents + "/new/deeper/file.txt");
    // Creating a file also creates the folders above it. Appending and writing do not, as the
    // "/no/folder/f" checks below show.
    EXPECT_TRUE(made.createNewFile());
    EXPECT_TRUE(made.isFile());
    // The number may exceed the length of the text, and just the three bytes are written; 0 is
    // refused.
    EXPECT_TRUE(made.appendString("abc", 100));
    EXPECT_EQ(read(made.getPath()), "abc");
    EXPECT_FALSE(made.appendContent("x", 0));
    EXPECT_FALSE(File(documents + "/no/folder/f").appendContent("x", 1));
    EXPECT_TRUE(made.writeContent("h\xC3\xA9"));
    EXPECT_EQ(made.readContentWithEncoding(StringEncoding::utf8), "h\xC3\xA9");
    EXPECT_TRUE(made.writeContentWithEncoding("h\xC3\xA9", StringEncoding::isoLatin1));
    EXPECT_EQ(read(made.getPath()), "h\xE9");
    EXPECT_EQ(made.readContent(), "Error read file");  // not UTF-8 any more
    EXPECT_FALSE(made.writeContentWithEncoding("\xE2\x82\xAC", StringEncoding::ascii));
    EXPECT_FALSE(File(documents + "/no/folder/f").writeDataContent(Bytes{1}));

    // The text is Base64. The line break and the "!" are skipped, leaving "aGVsbG8=", which is
    // "hello". Text that does not decode must not empty the file.
    made.writeContentFromString("aGVs\nbG8=!");
    EXPECT_EQ(read(made.getPath()), "hello");
    made.writeContentFromString("abc");  // does not decode: unchanged
    EXPECT_EQ(read(made.getPath()), "hello");

    EXPECT_TRUE(made.rename("renamed.txt"));
    // The object keeps its old path after a rename, so the renamed file needs a new File.
    EXPECT_EQ(made.getPath(), documents + "/new/deeper/file.txt");
    EXPECT_TRUE(File(documents + "/new/deeper/renamed.txt").exist());
    write("new/deeper/taken.txt", "t");
    EXPECT_FALSE(File(documents + "/new/deeper/renamed.txt").rename("taken.txt"));
}

TEST_F(FileHelpersTest, FileObjectContent) {
    std::string source = write("source.bin", "0123456789");
    FileObject copy(documents + "/copy.bin");
    // A text that names an existing file is taken as the source to copy, and any other text, such
    // as "ab" below, becomes the content itself. The number is no cap on the copy: with 4, all ten
    // bytes arrive.
    copy.newContent(source, 4);
    EXPECT_EQ(read(copy.getPath()), "0123456789");
    copy.newContent("ab", 2);
    EXPECT_EQ(read(copy.getPath()), "ab");
    copy.newContent(Bytes{'t', 'x', 't'}, 0);
    EXPECT_EQ(copy.readContent(), "txt");
    copy.appendString("!", 9);
    EXPECT_EQ(copy.readContent(), "txt!");
    EXPECT_EQ(copy.writeContent("w"), "Success");
    EXPECT_EQ(FileObject(documents + "/no/where").writeContent("w"), "Error write file");
    EXPECT_EQ(copy.getFileName(), "copy.bin");
    // A pipe as the source is refused at once, the file left as it was.
    ASSERT_EQ(::mkfifo((documents + "/pipe").c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // copy that simply opened its source would hang.
    copy.newContent(documents + "/pipe", 4);
    EXPECT_EQ(copy.readContent(), "w");
}

TEST_F(FileHelpersTest, Rgb555ToRgb565) {
    // A header of 54 bytes, three pixels of two bytes and one byte over. The header is filled with
    // 1 to 54 so that a change to any of its bytes shows.
    Bytes bitmap(54 + 7);
    for (size_t i = 0; i < 54; ++i) bitmap[i] = static_cast<uint8_t>(i + 1);
    const uint8_t pixels[] = {0xFF, 0xFF, 0x20, 0x00, 0x40, 0x00, 0xAB};
    std::copy(std::begin(pixels), std::end(pixels), bitmap.begin() + 54);
    // Pixels are little-endian. The low five bits stay, bit 5 is dropped and the ten bits above
    // move down by one: 0xFFFF becomes 0x7FFF, 0x0020 becomes 0 and 0x0040 becomes 0x0020.
    Bytes out = BMPUtility::rgb555ToRgb565(bitmap.data(), bitmap.size());
    ASSERT_EQ(out.size(), bitmap.size());
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 54, bitmap.begin()));
    EXPECT_EQ(out[54], 0xFF);
    EXPECT_EQ(out[55], 0x7F);
    EXPECT_EQ(out[56], 0x00);
    EXPECT_EQ(out[57], 0x00);
    EXPECT_EQ(out[58], 0x20);
    EXPECT_EQ(out[59], 0x00);
    EXPECT_EQ(out[60], 0xAB);  // odd last byte kept
}

TEST_F(FileHelpersTest, FoldersStayInsideTheDocumentsFolder) {
    auto& manager = FolderManager::sharedInstance();
    auto a = manager.getFolder("Show");
    auto b = manager.getFolder("Show");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->path, b->path);
    EXPECT_TRUE(File(documents + "/Show").isDirectory());
    // The length 3 keeps the zero byte in the last name; without it the string would end at "a",
    // which is a valid name.
    for (const std::string& bad :
         std::vector<std::string>{"", "..", "a/b", "x..y", ".", std::string("a\0b", 3)}) {
        EXPECT_EQ(manager.getFolder(bad), nullptr) << bad;
        EXPECT_EQ(a->getFile(bad), nullptr) << bad;
    }
    for (const char* name : {"temp", "a", "b"}) ASSERT_TRUE(a->getFile(name));
    std::filesystem::create_directories(a->path + "/sub/inner");
    std::filesystem::create_symlink(documents + "/list", a->path + "/link");
    write("list/keep", "k");
    // The five are temp, a, b, sub and link. Entries deeper down, such as sub/inner, are not
    // counted.
    EXPECT_EQ(a->enumerateFiles().size(), 5u);
    a->removeAllFile();
    auto left = a->enumerateFiles();
    ASSERT_EQ(left.size(), 1u);
    // Clearing spares the entry named "temp" and removes the rest, folders with their contents
    // included.
    EXPECT_EQ(left[0]->getFileName(), "temp");
    EXPECT_TRUE(File(documents + "/list/keep").exist());  // the link went, not its target

    // A folder outside the documents folder is not cleared.
    write("../outside/f", "f");
    FolderObject outside(root + "/outside");
    outside.removeAllFile();
    EXPECT_TRUE(File(root + "/outside/f").exist());
}

TEST_F(FileHelpersTest, WriteContentFromUrl) {
    File target(documents + "/from-url.bin");
    std::string source = write("src dir/in.txt", "local bytes");
    target.writeContentFromURL("file://" + source);
    EXPECT_EQ(read(target.getPath()), "local bytes");

    {
        OneShotServer server(httpReply("served"));
        target.writeContentFromURL(server.url("/x?action=1"));
        EXPECT_EQ(read(target.getPath()), "served");
    }
    // Any refusal must surface as this one exception value; a call that returns normally is
    // recorded as a failure.
    auto expectRefused = [&](const std::string& url) {
        try {
            target.writeContentFromURL(url);
            ADD_FAILURE() << url;
        } catch (const FileException& e) {
            EXPECT_TRUE(e == FileException::sdk_EXCEPTION__FILE_MANAGEMENT__DATA_IS_NULL) << url;
        }
    };
    // Both bodies exceed four bytes, "too large" with 9 and "local bytes" with 11, so the limit is
    // shown to hold for HTTP and for file URLs. It is reset before the 404 case, so that one is
    // refused for its status.
    TarnwickSettings::setUrlSizeLimit(4);
    {
        OneShotServer server(httpReply("too large"));
        expectRefused(server.url("/big"));
    }
    expectRefused("file://" + source);
    TarnwickSettings::reset();
    {
        OneShotServer server(httpReply("gone", 404));
        expectRefused(server.url("/missing"));
    }
    TarnwickSettings::setUrlTimeoutSeconds(1);
    {
        OneShotServer silent("", false);
        const auto start = std::chrono::steady_clock::now();
        expectRefused(silent.url("/slow"));
        // Ended by its own time-out: the server would have held it 20 s.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
    expectRefused("ftp://127.0.0.1/x");
    expectRefused("gopher://127.0.0.1/x");
    expectRefused(documents + "/no-scheme");
    expectRefused("file://" + documents + "/missing");
    // The content from the one successful download is still there, so none of the refused calls
    // truncated or replaced the target.
    EXPECT_EQ(read(target.getPath()), "served");
}
