// Cloud file listings from outside: any JSON, or none, handed to the cloud
// manager's synchronisation and to the newer-version check (a listing's first
// entry as the file's record), with downloads answering the same bytes.
// Projects come and go in the store; nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "support/ScopedTempFolder.h"

using namespace Plendra;

namespace {

ProjectManager& store() {
    // One folder per process, removed at exit.
    static const ScopedTempFolder folder{"plendra-cloud-fuzz"};
    static ProjectManager* manager = new ProjectManager(folder.file("Tessaro.sqlite"));
    return *manager;
}

void refill(ProjectManager& pm) {
    const char* uids[] = {"a", "b", nullptr};
    while (pm.tessaroProjects.size() < 3) {
        auto* p = pm.context().insert<TessaroProject>();
        const size_t i = pm.tessaroProjects.size();
        p->setName("P" + std::to_string(i));
        if (uids[i]) p->setOrbuid(uids[i]);
        if (i != 1) p->setDate(1772600767.0 + double(i));
        pm.tessaroProjects.push_back(p);
    }
    pm.saveContext();
}

// The project files' text is "x"; every downloaded file is refused.
struct Documents : ProjectDocuments {
    explicit Documents(ProjectManager& pm) : link(pm.attach(*this)) {}
    std::optional<std::string> generateProjectXML(TessaroProject&) override { return "x"; }
    TessaroProject* createProjectFromXML(const std::string&, const std::string&, double,
                                         std::string*) override {
        return nullptr;
    }
    void parseProject(const std::string&, double, const std::string&, const std::string&,
                      Parsed done) override {
        done(false, std::string("refused"));
    }
    ListenerSlot<ProjectDocuments>::Registration link;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto& pm = store();
    refill(pm);
    Documents documents(pm);
    const auto json = nlohmann::json::parse(text, nullptr, false);
    auto cloud = TessaroWayfernProjectManager::noRequests();
    // Signed in: without a token every answer is dropped as one for an account gone.
    cloud.accessToken = [] { return std::string("token"); };
    cloud.accountId = [] { return std::string("account"); };
    cloud.loadFile = [&text](auto, auto, auto done) { done(!text.empty(), text); };
    cloud.updateFile = [](auto, auto, auto, auto, auto, auto done) { done(false, ""); };
    cloud.uploadFile = [](auto, auto, auto, auto, auto done) { done(true, "u", "bad date"); };
    // A listing's first entry answers as a file's record, so one input reaches both.
    const auto& record = json.is_array() && !json.empty() ? json.front() : json;
    cloud.getInfoFile = [&record](auto, auto, auto done) { done(true, record); };
    TessaroWayfernProjectManager m(pm, std::move(cloud), "https://127.0.0.1", {});
    m.log = [](const std::string&) {};
    m.synchronizeProjectList(true, json);
    for (auto* p : std::vector<TessaroProject*>(pm.tessaroProjects))
        m.checkForNewerCloudVersion(*p);
    (void)TessaroWayfernProjectManager::parseCloudDate(text);
    (void)m.mayDownload(text);
    return 0;
}
