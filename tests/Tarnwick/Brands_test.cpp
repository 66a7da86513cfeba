#include <gtest/gtest.h>

#include <filesystem>

#include "Tarnwick/FYXLibrary.h"
#include "TarnwickTestSupport.h"

using namespace Tarnwick;
using TarnwickTest::Events;

namespace {

class Listener : public SerializerLoaderProtocol, public SerializerSaverProtocol {
public:
    void onLoadStart(const FilePtr&) override { started = true; }
    void onLoadFinish(const FilePtr&, bool ok) override {
        events.add([&] { success = ok; });
    }
    void onLoadError(const FilePtr&, const FileException& e) override { error = e.value(); }
    void onSaveFinish(const FilePtr&, bool ok) override {
        events.add([&] { success = ok; });
    }
    Events events;
    bool started = false, success = false;
    std::optional<FileException::Case> error;
};

class BrandsTest : public TarnwickTest::DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        FYXLibrary::clear();
    }
    void TearDown() override {
        FYXLibrary::clear();
        DocumentsTest::TearDown();
    }
    std::shared_ptr<Listener> loadBrands(const std::string& path) {
        auto listener = std::make_shared<Listener>();
        FYXLibrary::loadBrands(std::make_shared<File>(path), listener);
        EXPECT_TRUE(listener->events.waitFor(1));
        return listener;
    }
    std::shared_ptr<FYXRemoteFile> addFile(const std::shared_ptr<FYXRemoteBrand>& brand,
                                           const std::string& name, int64_t size) {
        auto file = std::make_shared<FYXRemoteFile>(name, "2024-01-02", "c@x", "http://x/" + name,
                                                    size, brand);
        brand->addFile(file);
        return file;
    }
};

}  // namespace

TEST_F(BrandsTest, RegistryRules) {
    auto first = std::make_shared<FYXRemoteBrand>("Acme");
    FYXLibrary::addBrand(first, false);
    FYXLibrary::addBrand(std::make_shared<FYXRemoteBrand>("Acme"), true);
    EXPECT_EQ(FYXLibrary::getBrand("Acme"), first);
    FYXLibrary::addBrand(std::make_shared<FYXRemoteBrand>("Acme.USER"), true);
    FYXLibrary::addBrand(std::make_shared<FYXRemoteBrand>("USERS"), false);
    FYXLibrary::addBrand(std::make_shared<FYXRemoteBrand>("Zed"), false);
    EXPECT_EQ(FYXLibrary::getStringBrandist(),
              (std::vector<std::string>{"Acme", "Acme.USER", "USERS", "Zed"}));
    FYXLibrary::clearUserBrands();
    EXPECT_EQ(FYXLibrary::getStringBrandist(), (std::vector<std::string>{"Acme", "USERS", "Zed"}));

    addFile(first, "b", 1);
    auto kept = addFile(first, "A", 2);
    addFile(first, "a", 3);
    addFile(first, "A", 99);  // a second file of one name is dropped
    EXPECT_EQ(first->getFilesName(), (std::vector<std::string>{"A", "a", "b"}));
    EXPECT_EQ(first->getRemoteFile("A"), kept);
    FYXLibrary::addRemoteFileToBrand(kept, "Nobody");  // no such brand: nothing
    EXPECT_EQ(kept->getJson()["localFile"], "");
    EXPECT_EQ(std::make_shared<FYXRemoteBrand>("Empty")->getJson().dump(),
              R"({"files":[],"name":"Empty"})");
}

TEST_F(BrandsTest, BrandFileRoundTripReadsBackAndChecksOutWithJq) {
    auto acme = std::make_shared<FYXRemoteBrand>("Acme");
    addFile(acme, "Spot.fyx2", 1234)
        ->setLocalFile(std::make_shared<File>(documents + "/FYXLibrary/Spot.fyx2"));
    addFile(acme, "Wash.fyx2", 10);
    auto user = std::make_shared<FYXRemoteBrand>("Mine.USER");
    user->setUserBrand(true);
    addFile(user, "Custom.fyx2", 1);
    FYXLibrary::addBrand(acme, false);
    FYXLibrary::addBrand(user, true);

    std::string path = documents + "/brands.json";
    auto saver = std::make_shared<Listener>();
    FYXLibrary::saveBrands(std::make_shared<File>(path), saver);
    ASSERT_TRUE(saver->events.waitFor(1));
    EXPECT_TRUE(saver->success);

    if (TarnwickTest::haveTool("jq")) {
        std::string out;
        ASSERT_EQ(TarnwickTest::run("jq -c '[.listBrand[] | {name, n: (.files | length)}]' " + path,
                                    &out),
                  0);
        EXPECT_EQ(out, "[{\"name\":\"Acme\",\"n\":2},{\"name\":\"Mine.USER\",\"n\":1}]\n");
        out.clear();
        ASSERT_EQ(TarnwickTest::run("jq -r '.listBrand[0].files[0][\"Spot.fyx2\"] | "
                                    "\"\\(.sizeFile) \\(.downloadLink) \\(.localFile)\"' " +
                                        path,
                                    &out),
                  0);
        EXPECT_EQ(out, "1234 http://x/Spot.fyx2 " + documents + "/FYXLibrary/Spot.fyx2\n");
    }

    FYXLibrary::clear();
    FYXLibrary::addBrand(std::make_shared<FYXRemoteBrand>("Stale"), false);
    auto loader = loadBrands(path);
    EXPECT_TRUE(loader->started);
    EXPECT_TRUE(loader->success);
    EXPECT_EQ(FYXLibrary::getStringBrandist(), (std::vector<std::string>{"Acme", "Mine.USER"}));
    auto spot = FYXLibrary::getBrand("Acme")->getRemoteFile("Spot.fyx2");
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->getSizeFile(), 1234);
    ASSERT_TRUE(spot->getLocalFile());
    EXPECT_EQ(spot->getLocalFile()->getPath(), documents + "/FYXLibrary/Spot.fyx2");
    EXPECT_TRUE(FYXLibrary::getBrand("Mine.USER")->getUserBrand());
}

TEST_F(BrandsTest, BadBrandFilesLeaveTheRegistryAlone) {
    FYXLibrary::addBrand(std::make_shared<FYXRemoteBrand>("Kept"), false);
    auto missing = loadBrands(documents + "/missing.json");
    EXPECT_EQ(missing->error, FileException::sdk_EXCEPTION__FILE_MANAGEMENT__FILE_DOES_NOT_EXIST);
    EXPECT_FALSE(missing->success);
    auto garbage = loadBrands(write("garbage.json", "{not json"));
    EXPECT_EQ(garbage->error, FileException::sdk_EXCEPTION__FILE_MANAGEMENT__FILE_IS_NULL);
    for (const char* text : {"[1,2]", "{\"listBrand\":{}}", "{\"other\":[]}"}) {
        auto listener = loadBrands(write("shape.json", text));
        EXPECT_FALSE(listener->success) << text;
    }
    // Past 64 MiB the file is refused from its size (sparse here), never read.
    std::string big = write("big.json", "{\"listBrand\":[]}");
    std::filesystem::resize_file(big, (64u << 20) + 1);
    auto tooLarge = loadBrands(big);
    EXPECT_EQ(tooLarge->error, FileException::sdk_EXCEPTION__FILE_MANAGEMENT__GENERIC_IO_EXCEPTION);
    EXPECT_FALSE(tooLarge->success);
    auto empty = loadBrands(write("empty.json", "{\"listBrand\":[]}"));
    EXPECT_TRUE(empty->success);
    EXPECT_EQ(FYXLibrary::getStringBrandist(), std::vector<std::string>{"Kept"});
}

TEST_F(BrandsTest, LocalFilesOutsideTheDocumentsFolderAreNotFollowed) {
    std::string text = R"({"listBrand":[{"files":[{"F":{"name":"F","localFile":"/etc/passwd"}},
        {"G":{"name":"G","localFile":")" +
                       documents + R"(/../escape"}}, {"H":{}}]}]})";
    auto listener = loadBrands(write("brands.json", text));
    EXPECT_TRUE(listener->success);
    auto brand = FYXLibrary::getBrand("No name");
    ASSERT_TRUE(brand);
    for (const char* name : {"F", "G", "no name"}) {
        auto file = brand->getRemoteFile(name);
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(file->getDate(), "no date");
        EXPECT_EQ(file->getLocalFile(), nullptr) << name;
    }
}

// A brand list written before the home folder was moved or renamed names its local copies
// under the old documents folder: the copies the moved folder holds are found again, and
// nothing outside the documents folder is followed.
TEST_F(BrandsTest, LocalFilesOfAMovedDocumentsFolderAreFoundAgain) {
    write("FYXLibrary/Spot.fyx2", "spot");
    write("Acme/Documents/Wash.fyx2", "wash");
    const std::string old = "/home/old/Documents/.local/share/Plendra/Documents";
    std::string text = R"({"listBrand":[{"name":"Acme","files":[
        {"Spot":{"name":"Spot","localFile":")" +
                       old + R"(/FYXLibrary/Spot.fyx2"}},
        {"Wash":{"name":"Wash","localFile":")" +
                       old + R"(/Acme/Documents/Wash.fyx2"}},
        {"Gone":{"name":"Gone","localFile":")" +
                       old + R"(/FYXLibrary/Gone.fyx2"}},
        {"Up":{"name":"Up","localFile":"/home/old/Documents/../../../etc/passwd"}}]}]})";
    auto listener = loadBrands(write("brands.json", text));
    EXPECT_TRUE(listener->success);
    auto brand = FYXLibrary::getBrand("Acme");
    ASSERT_TRUE(brand);
    const std::pair<const char*, std::string> cases[] = {
        {"Spot", documents + "/FYXLibrary/Spot.fyx2"},
        {"Wash", documents + "/Acme/Documents/Wash.fyx2"},
        {"Gone", ""},
        {"Up", ""},
    };
    for (const auto& [name, expected] : cases) {
        auto file = brand->getRemoteFile(name);
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(file->getLocalFile() ? file->getLocalFile()->getPath() : "", expected) << name;
    }
}
