#include "Wayfernlink/Keychain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../support/WithoutFileOverride.h"
#include "WayfernFixture.h"
#include "Wayfernlink/JSONHelper.h"
#include "Wayfernlink/WayfernUserDefaultsManager.h"

using namespace Wayfernlink;

namespace {

// The mode as `stat -c %a` prints it.
std::string modeOf(const std::string& path) {
    FILE* pipe = ::popen(("stat -c %a '" + path + "'").c_str(), "r");
    char buffer[32] = {};
    if (pipe && !std::fgets(buffer, sizeof buffer, pipe)) buffer[0] = 0;
    if (pipe) ::pclose(pipe);
    std::string mode(buffer);
    while (!mode.empty() && mode.back() == '\n') mode.pop_back();
    return mode;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

KeychainError::Kind failureOf(const std::function<void()>& work, std::int32_t* status = nullptr) {
    try {
        work();
    } catch (const KeychainError& error) {
        if (status) *status = error.status;
        return error.kind;
    }
    ADD_FAILURE() << "no error";
    return KeychainError::unexpectedItemData;
}

using WayfernKeychain = WayfernTest;

TEST_F(WayfernKeychain, ItemsAreAddedUpdatedInPlaceAndListed) {
    KeychainPasswordItem item("Verbane", "TS");
    std::int32_t status = 0;
    EXPECT_EQ(failureOf([&] { item.readPassword(); }, &status), KeychainError::noPassword);
    EXPECT_EQ(status, kKeychainItemNotFound);
    EXPECT_TRUE(KeychainPasswordItem::passwordItems("Verbane").empty());

    item.savePassword("first é");
    EXPECT_EQ(item.readPassword(), "first é");
    item.savePassword("second");
    EXPECT_EQ(item.readPassword(), "second");
    item.savePassword("");
    EXPECT_EQ(item.readPassword(), "");
    KeychainPasswordItem("Verbane", "TSrefreshToken").savePassword("r");
    KeychainPasswordItem("Other", "x").savePassword("y");
    auto items = KeychainPasswordItem::passwordItems("Verbane");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].account, "TS");
    EXPECT_EQ(items[1].account, "TSrefreshToken");
    EXPECT_TRUE(KeychainPasswordItem::passwordItems("None").empty());

    // Private to the user: the folder 700, the file 600.
    EXPECT_EQ(modeOf(folder), "700");
    EXPECT_EQ(modeOf(folder + "/keychain.json"), "600");
    EXPECT_EQ(contentOf(folder + "/keychain.json").find("second"), std::string::npos);
}

TEST_F(WayfernKeychain, AFileOthersCanReadOrThatIsDamagedIsRefusedAndKept) {
    KeychainPasswordItem item("Verbane", "TS");
    item.savePassword("secret");
    std::string file = folder + "/keychain.json";
    ::chmod(file.c_str(), 0644);
    std::int32_t status = 0;
    EXPECT_EQ(failureOf([&] { item.readPassword(); }, &status), KeychainError::unhandledError);
    EXPECT_EQ(status, kKeychainRefused);
    EXPECT_EQ(failureOf([&] { item.savePassword("new"); }), KeychainError::unhandledError);
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(item.readPassword(), "secret");
    // Another user's, or a link to a keychain: refused as not the user's own, not taken for a
    // damaged file.
    const std::string aside = folder + "/aside.json";
    std::filesystem::copy_file(file, aside);
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link);
        if (link) {
            std::filesystem::remove(file);
            std::filesystem::create_symlink(aside, file);
        } else {
            ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
        }
        WithoutFileOverride asAUser;
        EXPECT_EQ(failureOf([&] { item.readPassword(); }, &status), KeychainError::unhandledError);
        EXPECT_EQ(status, kKeychainRefused);
        EXPECT_EQ(failureOf([&] { item.savePassword("new"); }), KeychainError::unhandledError);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_NE(describe(KeychainError{KeychainError::unhandledError, kKeychainRefused})
                  .find("is not yours or is a link"),
              std::string::npos);
    std::filesystem::remove(file);
    std::filesystem::rename(aside, file);
    EXPECT_EQ(item.readPassword(), "secret");

    for (const char* damaged : {"{\"items\": [", "[]", "{\"items\": {}}"}) {
        std::ofstream(file, std::ios::trunc) << damaged;
        EXPECT_EQ(failureOf([&] { item.readPassword(); }, &status), KeychainError::unhandledError)
            << damaged;
        EXPECT_EQ(status, kKeychainDecode);
        EXPECT_EQ(failureOf([&] { item.savePassword("new"); }), KeychainError::unhandledError);
        EXPECT_EQ(contentOf(file), damaged);  // never written over
    }
    std::ofstream(file, std::ios::trunc)
        << R"({"items":[{"service":"Verbane","account":"TS","data":"%%%"}]})";
    EXPECT_EQ(failureOf([&] { item.readPassword(); }), KeychainError::unexpectedPasswordData);
    EXPECT_EQ(failureOf([&] { item.savePassword("new"); }), KeychainError::unexpectedPasswordData);
    std::ofstream(file, std::ios::trunc) << R"({"items":[{"service":"Verbane","data":""}]})";
    EXPECT_EQ(failureOf([] { KeychainPasswordItem::passwordItems("Verbane"); }),
              KeychainError::unexpectedItemData);
}

TEST_F(WayfernKeychain, TheRefreshTokenGatesTheAccessToken) {
    WayfernUserDefaultsManager defaults;
    KeychainPasswordItem access(KeychainConfiguration::serviceName, "TS",
                                KeychainConfiguration::accessGroup);
    defaults.setAccessToken("a1");  // no refresh token: nothing written
    EXPECT_EQ(failureOf([&] { access.readPassword(); }), KeychainError::noPassword);
    defaults.setRefreshToken("r1");
    defaults.setAccessToken("a1");
    EXPECT_EQ(defaults.getAccessToken(), "a1");
    EXPECT_EQ(defaults.getRefreshToken(), "r1");
    defaults.setRefreshToken("");
    EXPECT_EQ(defaults.getAccessToken(), "");
    EXPECT_EQ(access.readPassword(), "a1");  // still there, hidden by its gate
    // An unreadable keychain reads as no token, and writes are dropped.
    ::chmod((folder + "/keychain.json").c_str(), 0640);
    defaults.setRefreshToken("r2");
    EXPECT_EQ(defaults.getRefreshToken(), "");
}

TEST_F(WayfernKeychain, ProfileValuesAndSerialNumbers) {
    WayfernUserDefaultsManager defaults;
    std::string value = "unset";
    EXPECT_FALSE(WayfernUserDefaultsManager::hasText("userDefaultAPIFirstName"));
    EXPECT_EQ(defaults.getFirstName(), "");
    EXPECT_TRUE(WayfernUserDefaultsManager::hasText("userDefaultAPIFirstName",
                                                    &value));  // a read makes the key
    EXPECT_EQ(value, "");
    EXPECT_EQ(modeOf(folder + "/defaults.json"), "600");
    defaults.setFirstName("Ada");
    defaults.setLastName("Lovelace");
    defaults.setMail("ada@example.invalid");
    defaults.setUserId("u1");
    EXPECT_EQ(defaults.getFirstName() + " " + defaults.getLastName(), "Ada Lovelace");
    EXPECT_EQ(defaults.getMail(), "ada@example.invalid");

    EXPECT_TRUE(defaults.getSerialNumbers().empty());
    for (const char* serial : {"B2", "A1", "B2", "C3"}) defaults.setSerialNumberAsked(serial);
    EXPECT_EQ(defaults.getSerialNumbers(), (std::vector<std::string>{"B2", "A1", "C3"}));

    // A value of another type reads as empty and is replaced; a bad list starts again.
    auto json = nlohmann::json::parse(contentOf(folder + "/defaults.json"));
    json["userDefaultAPIMail"] = 5;
    json["userDefaultSerialNumbers"] = {"x", 1};
    std::ofstream(folder + "/defaults.json", std::ios::trunc) << json.dump();
    EXPECT_EQ(defaults.getMail(), "");
    EXPECT_TRUE(WayfernUserDefaultsManager::hasText("userDefaultAPIMail"));
    EXPECT_TRUE(defaults.getSerialNumbers().empty());
    defaults.setSerialNumberAsked("D4");
    EXPECT_EQ(defaults.getSerialNumbers(), (std::vector<std::string>{"D4"}));
    EXPECT_EQ(defaults.getFirstName(), "Ada");  // the other values survived

    // A damaged defaults file is never written over.
    std::ofstream(folder + "/defaults.json", std::ios::trunc) << "{broken";
    defaults.setFirstName("Grace");
    EXPECT_EQ(contentOf(folder + "/defaults.json"), "{broken");
}

// Each file is read, changed and written whole: writers on several threads each keep theirs.
TEST_F(WayfernKeychain, ConcurrencyWritersOnSeveralThreadsEachKeepTheirChange) {
    constexpr int kThreads = 8;
    std::vector<std::thread> writers;
    for (int i = 0; i < kThreads; ++i)
        writers.emplace_back([i] {
            for (int round = 0; round < 5; ++round) {
                KeychainPasswordItem("Verbane", "account " + std::to_string(i))
                    .savePassword("secret " + std::to_string(round));
                WayfernUserDefaultsManager().setSerialNumberAsked(std::to_string(i * 10 + round));
            }
        });
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(KeychainPasswordItem::passwordItems("Verbane").size(), size_t(kThreads));
    EXPECT_EQ(WayfernUserDefaultsManager().getSerialNumbers().size(), size_t(kThreads * 5));
}

TEST_F(WayfernKeychain, JsonResourcesReadAsEmptyObjectsWhenMissingOrBad) {
    std::filesystem::create_directories(folder);
    testing::internal::CaptureStdout();
    EXPECT_EQ(JSONHelper::openFileAndReadJSON("absent"), nlohmann::json::object());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::ofstream(folder + "/bad.json") << "{nope";
    EXPECT_EQ(JSONHelper::openFileAndReadJSON("bad"), nlohmann::json::object());
    std::filesystem::create_directories(folder + "/unreadable.json");
    testing::internal::CaptureStdout();
    EXPECT_EQ(JSONHelper::openFileAndReadJSON("unreadable"), nlohmann::json::object());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "couldn't open json file\n");
    std::ofstream(folder + "/list.json") << "[1,2]";
    EXPECT_EQ(JSONHelper::openFileAndReadJSON("list"), nlohmann::json::parse("[1,2]"));
    EXPECT_EQ(JSONHelper::openFileAndReadJSON(
                  "../" + std::filesystem::path(folder).filename().string() + "/list"),
              nlohmann::json::object());  // names, not paths
}

}  // namespace
