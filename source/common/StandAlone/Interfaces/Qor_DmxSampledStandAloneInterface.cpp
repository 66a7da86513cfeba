/*
 * Answers the stand-alone calls that sampled devices refuse, checks SSA and computed shows against
 * the device's limits, and finds the stored show's identifier in its XML map. Refusals report
 * through the last error plus a false result; the messages on the class error stream add detail
 * only. The checks read limits from the virtual getMax... methods, so a model changes the outcome
 * by overriding those. Device transfer is left to the virtual writeShow and readShowMap: the
 * project-file calls attach content to the show before writing, and getCurrentUuid parses what
 * readShowMap delivers.
 */
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <ostream>

#include "ObjectModel/Qor_XmlShowSpecification.h"
#include "Runtime/Qor_Object.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_SceneIndex.h"
#include "StandAlone/Ssa/Qor_AbstractSsaScene.h"
#include "StandAlone/Ssa/Qor_SsaPage.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

namespace {
// Sets the last error and returns false, so a check can refuse and report in one return statement.
bool fail(Qor_ErrorCode code) {
    Qor_Object::setErrorD(code, std::string());
    return false;
}
}  // namespace

Qor_DmxSampledStandAloneInterface::Qor_DmxSampledStandAloneInterface() = default;

Qor_DmxSampledStandAloneInterface::~Qor_DmxSampledStandAloneInterface() = default;

bool Qor_DmxSampledStandAloneInterface::writeShow(const std::vector<unsigned char>&) {
    getClassErrorStream() << "[Qor_DmxSampledStandAloneInterface::writeShow]This function is "
                             "deprecated so not implemented by Qor_SsaForFileManagerDevices"
                          << std::endl;
    return fail(Qor_Error_UsageError);
}

bool Qor_DmxSampledStandAloneInterface::readShow(std::vector<unsigned char>&) {
    getClassErrorStream() << "[Qor_DmxSampledStandAloneInterface::readShow]This function is "
                             "deprecated so not implemented by Qor_SsaForFileManagerDevices"
                          << std::endl;
    return fail(Qor_Error_UsageError);
}

bool Qor_DmxSampledStandAloneInterface::readShow(Qor_CsaShow&) {
    getClassErrorStream() << "[Qor_DmxSampledStandAloneInterface::readShow]This function cannot "
                             "be implemented by Qor_SsaForFileManagerDevices"
                          << std::endl;
    return fail(Qor_Error_UsageError);
}

// The version is returned although the error is set, so a caller can't tell from the number alone
// that nothing was read from the device.
int32_t Qor_DmxSampledStandAloneInterface::getShowVersionIntoDevice() {
    getClassErrorStream() << "[Qor_DmxSampledStandAloneInterface::getShowVersionIntoDevice]TODO!! "
                             "when we need to perform show version migration management on SSA "
                             "device"
                          << std::endl;
    fail(Qor_Error_UsageError);
    return 512;
}

// The map is parsed only after a successful read; when readShowMap fails, uuid stays untouched and
// the error is whatever that call left.
bool Qor_DmxSampledStandAloneInterface::getCurrentUuid(Qor_System::UuidRfc4122& uuid) {
    std::vector<unsigned char> bytes;
    return readShowMap(bytes) && uuidFromShowMap(bytes, uuid);
}

bool Qor_DmxSampledStandAloneInterface::uuidFromShowMap(const std::vector<unsigned char>& bytes,
                                                        Qor_System::UuidRfc4122& uuid) {
    // libxml takes the length as an int, so a larger buffer is refused before the cast below could
    // turn its size into a wrong or negative length.
    if (bytes.size() > size_t(INT32_MAX)) return fail(Qor_Error_InvalidArgument);
    // Both libxml objects are held with their own free functions, so each early return below
    // releases them.
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(xmlNewParserCtxt(),
                                                                       xmlFreeParserCtxt);
    if (!context) return fail(Qor_Error_System_OutOfMemory);
    // The map comes from the device: no network, no DTD, no entity expansion.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
        xmlCtxtReadMemory(context.get(), reinterpret_cast<const char*>(bytes.data()),
                          int(bytes.size()), nullptr, nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc) return fail(Qor_Error_InvalidArgument);
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    // Only direct children of the root are looked at, in document order, and the first match ends
    // the search. In a map whose root holds a line break, another element and then the identifier
    // element, the first two are skipped and the third is read. A document without a root skips
    // the loop and gives false.
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE ||
            std::string(reinterpret_cast<const char*>(node->name)) !=
                Qor_XmlShowSpecification::ShowMapNodeUuid)
            continue;
        // xmlNodeGetContent returns a newly allocated string that the caller must free with
        // xmlFree. Null content is passed on as an empty string, because a null pointer must not
        // reach the string constructor.
        std::unique_ptr<xmlChar, void (*)(void*)> text(xmlNodeGetContent(node), xmlFree);
        uuid = Qor_System::unStringifyUuidRfc4122(
            Qor_String(text ? reinterpret_cast<const char*>(text.get()) : ""));
        return true;
    }
    return false;
}

// Tests the totals first and walks scenes and pages only once these fit. A count equal to its
// limit passes: with room for 100 scenes, 100 are accepted and 101 give the too-many-scenes error.
// When several limits are exceeded, only the first in this order is reported.
bool Qor_DmxSampledStandAloneInterface::checkShow(const Qor_SsaShow& show) const {
    // The frequency must match a supported value exactly; nothing is rounded to a near one.
    const std::set<uint32_t> frequencies = getSupportedFrequencies();
    if (!frequencies.count(show.getFrequency()))
        return fail(Qor_Error_Qor_ShowFrequencyNotSupported);
    if (show.getSceneCount() == 0) return fail(Qor_Error_Qor_EmptyShow);
    if (show.getSceneCount() > getMaxSceneCount()) return fail(Qor_Error_Qor_TooManyScenes);
    if (show.getChannelsCount() > getMaxChannelCount())
        return fail(Qor_Error_Qor_CsaTooManyChannels);
    if (show.getZonesCount() > getMaxZoneCount()) return fail(Qor_Error_Qor_TooManyAreas);
    if (show.getPagesCount() > getMaxPageCount()) return fail(Qor_Error_Qor_TooManyPages);
    if (show.getTimeTriggerList().size() > getMaxTimeTriggerCount())
        return fail(Qor_Error_Qor_TooManyTimeTriggers);
    std::unique_ptr<Qor_SceneIndex> index(createSceneIndex());
    // No error is set at this point: the last error stays as createSceneIndex left it.
    if (!index) return false;
    for (const auto& [number, scene] : show) {
        // A null scene entry is treated like a scene without a page, so both end in the same
        // message.
        const Qor_SsaPage* page = scene ? scene->getAffectedPage() : nullptr;
        if (!page) {
            getClassErrorStream() << "[Qor_DmxSampledStandAloneInterface::checkShow] scene "
                                  << number << " has no page" << std::endl;
            return fail(Qor_Error_UsageError);
        }
        // The device's index derives a page position from the scene number, and the show must hold
        // the scene's own page at that position. Pointers are compared, not contents: if scene 5
        // maps to page 1, an equal copy of its page stored there is still refused.
        const uint32_t pageIndex = index->getPageForScene(unsigned(number));
        if (show.getPage(pageIndex) != page) {
            getClassErrorStream() << "[Qor_DmxSampledStandAloneInterface::checkShow] Page of Scene "
                                  << number << " is not stored in Show at PageIndex:" << pageIndex
                                  << std::endl;
            return fail(Qor_Error_UsageError);
        }
    }
    // The page checks below don't use the index, so it is released here.
    index.reset();
    // Goes over the pages by position, which also reaches pages that no scene refers to. A null
    // page is either skipped or refused before its zone is asked for.
    for (unsigned p = 0; p < show.getPagesCount(); ++p) {
        const Qor_SsaPage* page = show.getPage(p);
        if (!page) {
            if (isEmptyPageOrSceneAllowed()) continue;
            getClassErrorStream()
                << "[Qor_DmxSampledStandAloneInterface::checkShow] Page " << p
                << " is null, and Qor_SsaSpecification::isEmptyPageOrSceneAllowed "
                   "is false"
                << std::endl;
            return fail(Qor_Error_UsageError);
        }
        if (!page->getAffectedZone()) {
            getClassErrorStream() << "[Qor_DmxSampledStandAloneInterface::checkShow] Zone of page "
                                  << p << " is null" << std::endl;
            return fail(Qor_Error_UsageError);
        }
        // 0xFFFFFFFF is the answer taken here as "zone not in the show". A page may therefore
        // refer only to zones that the show itself holds.
        if (show.getIndexOfZone(page->getAffectedZone()) == 0xFFFFFFFF) {
            getClassErrorStream() << "[Qor_DmxSampledStandAloneInterface::checkShow] Zone of page "
                                  << p << " is  not stored in Show" << std::endl;
            return fail(Qor_Error_UsageError);
        }
    }
    return true;
}

// Applies the limits that concern a computed show; frequency, zones and pages are not tested here.
// The order decides which error is reported: a show with too many time triggers and too many
// scenes gives the trigger error.
bool Qor_DmxSampledStandAloneInterface::checkShow(const Qor_CsaShow& show) const {
    if (show.getSceneCount() == 0) return fail(Qor_Error_Qor_EmptyShow);
    if (show.getTimeTriggerList().size() > getMaxTimeTriggerCount())
        return fail(Qor_Error_Qor_TooManyTimeTriggers);
    if (show.getSceneCount() > getMaxSceneCount()) return fail(Qor_Error_Qor_TooManyScenes);
    if (show.getChannelsCount() > getMaxChannelCount())
        return fail(Qor_Error_Qor_CsaTooManyChannels);
    // A show that holds a scene under number 0 is refused, even on devices that allow empty
    // scenes, because this test comes before that exception.
    if (show.getScene(0)) return fail(Qor_Error_Qor_CsaEmptyScene);
    if (isEmptyPageOrSceneAllowed()) return true;
    std::unique_ptr<Qor_SceneIndex> index(createSceneIndex());
    if (index && show.containsEmptyScenes(index.get())) return fail(Qor_Error_Qor_CsaEmptyScene);
    return true;
}

bool Qor_DmxSampledStandAloneInterface::writeShowAndProjectFile(Qor_SsaShow& show,
                                                                const std::string& fileName,
                                                                std::istream& content,
                                                                const std::string& directory,
                                                                bool keepConf) {
    // A file already attached under this name wins and content is then ignored. The entry is not
    // removed after the write, so calling again with the same show and name does not attach new
    // content.
    if (!show.hasCustomFile(fileName)) show.addCustomFile(fileName, &content, 0);
    return writeShow(show, directory, keepConf);
}

bool Qor_DmxSampledStandAloneInterface::writeShowAndProjectFile(
    Qor_SsaShow& show, const std::string& fileName, const std::vector<unsigned char>& content,
    const std::string& directory, bool keepConf) {
    if (!show.hasCustomFile(fileName)) show.addCustomFile(fileName, &content);
    return writeShow(show, directory, keepConf);
}

// Reports success without touching the device, so a caller can run this step for models that have
// no such settings.
bool Qor_DmxSampledStandAloneInterface::writeSettingsForNsaShow(const Qor_NsaShow&) { return true; }

bool Qor_DmxSampledStandAloneInterface::checkSettingsForNsaShow(const Qor_NsaShow&) const {
    return true;
}
