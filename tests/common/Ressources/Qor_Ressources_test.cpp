/*
 * Checks that the resource store finds items in signed containers by name and refuses containers
 * of another version, with changed bytes or with impossible records. A fixture test writes its
 * container into a folder of its own and reads it back through the store, which SetUp has given
 * the matching key and path. Failures are told apart by the last error left in Qor_Object. One
 * test apart from the fixture covers reading plain files, and the last one runs the signing tool
 * itself.
 */
#include "Ressources/Qor_Ressources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "Ressources/Qor_AssetFile.h"
#include "Runtime/Qor_Error.h"
#include "support/ResourceContainer.h"

namespace {

using testsupport::Bytes;

// The process ID and the test name make up the folder name, so tests running side by side don't
// share files. The store keeps its key and path between calls, so SetUp must set both again for
// each test; one test leaves a changed path behind.
class QorRessources : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("qor-res-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // The fixed seed gives the same 64 key bytes in each run.
        std::mt19937 random(7);
        key.resize(64);
        for (auto& b : key) b = static_cast<unsigned char>(random());
        store()->setRessourceKey(key);
        // The closing slash is needed: without it the store doesn't find files in the folder.
        store()->setRessourcePath(folder.string() + "/");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    static Qor_Ressources* store() { return Qor_Ressources::getInstance(); }
    std::string write(const std::string& name, const Bytes& bytes) {
        testsupport::writeFile((folder / name).string(), bytes);
        return name;
    }

    std::filesystem::path folder;
    Bytes key;
};

TEST_F(QorRessources, ReadsItemsByExactName) {
    const Bytes svg = {'<', 's', 'v', 'g', '/', '>'};
    const Bytes withZeros = {'a', 0, 'b', 0};
    const std::string file = write(
        "images.xrc",
        testsupport::buildResourceContainer({{"ArtNet.svg", svg}, {"dir/zeros", withZeros}}, key));
    Bytes out;
    ASSERT_TRUE(store()->readArrayRessource(out, file, "ArtNet.svg"));
    EXPECT_EQ(out, svg);
    // The length is given because a std::string made from the bare literal would stop at the first
    // zero byte and hold only one character.
    EXPECT_EQ(store()->readStringRessource(file, "dir/zeros"), std::string("a\0b\0", 4));

    EXPECT_FALSE(store()->readArrayRessource(out, file, "ArtNet"));  // a prefix is not a match
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_EQ(Qor_Object::getLastErrorDescription(),
              Qor_Error::getErrorDescription(Qor_Error_Qor_InternalError) +
                  "\nressource item ArtNet cannot be found");
}

TEST_F(QorRessources, RejectsBadVersionAndChangedBytes) {
    Bytes container = testsupport::buildResourceContainer({{"a", {1, 2, 3}}}, key, 2);
    write("v2.xrc", container);
    Bytes out;
    EXPECT_FALSE(store()->readArrayRessource(out, "v2.xrc", "a"));
    EXPECT_EQ(Qor_Object::getLastErrorDescription(),
              Qor_Error::getErrorDescription(Qor_Error_Qor_InternalError) +
                  "\nRessouce file version is not good");

    container = testsupport::buildResourceContainer({{"a", {1, 2, 3}}}, key);
    // One changed bit in the last byte is enough for a refusal, and flipping it again restores the
    // container.
    container.back() ^= 0x01;
    write("flipped.xrc", container);
    EXPECT_FALSE(store()->readArrayRessource(out, "flipped.xrc", "a"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);

    // A file that failed is checked again once it is mended.
    container.back() ^= 0x01;
    write("flipped.xrc", container);
    EXPECT_TRUE(store()->readArrayRessource(out, "flipped.xrc", "a"));
}

TEST_F(QorRessources, EmptyTableAndMissingSeparator) {
    write("empty.xrc", testsupport::buildResourceContainer({}, key));
    Bytes out;
    EXPECT_FALSE(store()->readArrayRessource(out, "empty.xrc", "x"));
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("ressource item x cannot be found"),
              std::string::npos);

    store()->setRessourcePath(folder.string());  // no trailing separator
    EXPECT_EQ(store()->getRessourceFile("empty.xrc"), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_FileDoesNotExist);
}

TEST_F(QorRessources, RecordPointingOutsideTheFileFailsCleanly) {
    Bytes container = testsupport::buildResourceContainer({{"big", {1, 2, 3}}}, key);
    // A signed container whose record claims 2^62 bytes must not make the store allocate them.
    container[40 + 136 + 7] = 0x40;
    // The edited byte is the highest of an eight-byte size stored low byte first, where 0x40 means
    // 2^62. Signing after the edit lets the container pass the signature check and reach the check
    // of the record; otherwise it would be refused earlier, with the error of the flipped
    // container.
    testsupport::signResourceContainer(container, key);
    write("big.xrc", container);
    Bytes out;
    EXPECT_FALSE(store()->readArrayRessource(out, "big.xrc", "big"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidFileFormat);
    EXPECT_TRUE(out.empty());
}

TEST(QorAssetFile, SizeReadAndEndOfFile) {
    const std::string path =
        std::filesystem::temp_directory_path() / ("qor-asset-" + std::to_string(getpid()));
    testsupport::writeFile(path, {1, 2, 3, 4, 5});
    Qor_AssetFile file(path);
    EXPECT_EQ(file.getSize(), 5u);
    ASSERT_TRUE(file.open());
    unsigned char buffer[8];
    // A short read still delivers the five bytes there are, but leaves an error behind.
    EXPECT_EQ(file.read(buffer, 8), 5u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    Bytes all;
    // Delivers the file from its start although the read before has reached the end.
    EXPECT_TRUE(file.readAll(all));
    EXPECT_EQ(all, (Bytes{1, 2, 3, 4, 5}));
    file.close();
    std::remove(path.c_str());

    // The file has just been removed. The object can still be built; its size is then 0, with the
    // error set.
    Qor_AssetFile missing(path);
    EXPECT_EQ(missing.getSize(), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_FileDoesNotExist);
    EXPECT_FALSE(missing.open());
}

}  // namespace

namespace {

// The signing tool builds containers the store accepts under the same key.
TEST_F(QorRessources, SigningToolOutputIsAccepted) {
    const std::string tool = std::string(QOR_BUILD_DIR) + "/tools/ressources/qor-sign-resources";
    testsupport::writeFile((folder / "ArtNet.svg").string(), {'<', 's', 'v', 'g', '>'});
    std::string keyHex;
    // High nibble first, so 0x3C becomes 3c; the comma joins both appends into the loop's single
    // statement.
    for (unsigned char b : key)
        keyHex += "0123456789abcdef"[b >> 4], keyHex += "0123456789abcdef"[b & 15];
    const std::string command = "QOR_RESOURCE_KEY=" + keyHex + " " + tool + " " +
                                (folder / "images.xrc").string() +
                                " ArtNet.svg=" + (folder / "ArtNet.svg").string();
    // The tool takes the key from the environment, and it must be the fixture's own, or the store
    // would refuse the file.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(store()->readStringRessource("images.xrc", "ArtNet.svg"), "<svg>");
}

}  // namespace
