// Project documents from outside (the cloud, a duplicate), and fixture type
// strings. A document is either refused as a whole, before it is parsed when its
// text is over the reader's bounds, or built into the store, never past its limits;
// what was built is written out again and must read back. The type string
// parse must end, and what it gives must name the same text.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "Tarnwick/XMLManager.h"
#include "Writers/FixtureTypeString.h"
#include "Writers/ProjectImport.h"
#include "Writers/ProjectXMLGenerator.h"
#include "Writers/XMLGenerator.h"

using namespace Plendra;

namespace {

// The store keeps what a rollback drops, so it is made anew now and then.
ProjectManager& store() {
    static std::string path = [] {
        char folder[] = "/tmp/plendra-projectxml-fuzz-XXXXXX";
        return std::string(mkdtemp(folder)) + "/Tessaro.sqlite";
    }();
    static std::unique_ptr<ProjectManager> manager;
    static unsigned uses = 0;
    if (!manager || ++uses % 256 == 0) {
        manager.reset();
        manager = std::make_unique<ProjectManager>(path);
    }
    return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    if (size < 64) {
        if (auto types = channelTypes(text)) {
            bool hasRgb = false;
            for (auto t : *types) hasRgb = hasRgb || t == CHANNEL_TYPE::RGB;
            if (!hasRgb && fixtureTypeString(*types) != text) abort();
            XMLGenerator::makeFixtureDocument(*types);
        }
    }

    // A text the bounded parse takes holds no attribute the tree's check refuses;
    // one it refuses says why.
    std::string early;
    auto bounded = Tarnwick::XMLParserExecutor::parse(text, ProjectDocumentLimits::text(), &early);
    auto document = Tarnwick::XMLParserExecutor::parse(text);
    if (!bounded && !early.empty() && early.find("more than ") != 0) abort();
    if (!document) return 0;
    std::string why;
    auto imported = readProjectDocument(document->document_element(), &why);
    if (bounded && why.find("bytes in one attribute") != std::string::npos) abort();
    if (!imported) return 0;
    // A document taken makes no more than the reader's limits allow.
    size_t layers = 0, colours = 0, cells = 0;
    for (const auto& area : imported->areas)
        for (const auto& scene : area.scenes)
            for (const auto& layer : scene.layers) {
                ++layers;
                colours += layer.colors.size();
                for (const auto& c : layer.cells) cells += size_t(c.count);
            }
    using Limits = ProjectDocumentLimits;
    if (imported->fixtures.size() > Limits::fixtures || layers > Limits::layers ||
        colours > Limits::colorSteps || cells > Limits::fixtureCells)
        abort();
    for (const auto& fixture : imported->fixtures)
        if (fixture.name && fixture.name->size() > Limits::attributeBytes) abort();
    ProjectManager& pm = store();
    auto* project = buildProject(*imported, pm, "fuzz", 0, std::nullopt);
    auto written = ProjectXMLGenerator::makeRootElement();
    ProjectXMLGenerator::makePatchesElement(written.node, *project);
    ProjectXMLGenerator::makeAreasElement(written.node, *project);
    // What the writer makes of any imported project is a document the reader takes.
    auto again = Tarnwick::XMLParserExecutor::parse(xmlDocumentText(written));
    if (!again || !readProjectDocument(again->document_element())) abort();
    pm.context().rollback();
    return 0;
}
