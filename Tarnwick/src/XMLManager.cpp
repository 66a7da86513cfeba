#include "Tarnwick/XMLManager.h"

namespace Tarnwick {

const std::shared_ptr<Platform::DispatchQueue>& XMLParserExecutor::LOCK() {
    static auto* queue = new std::shared_ptr<Platform::DispatchQueue>(
        Platform::DispatchQueue::makeSerial("XMLParser-lock"));
    return *queue;
}

const std::shared_ptr<Platform::DispatchQueue>& XMLCreatorExecutor::LOCK() {
    static auto* queue = new std::shared_ptr<Platform::DispatchQueue>(
        Platform::DispatchQueue::makeSerial("XMLCreator-lock"));
    return *queue;
}

XmlDocument XMLParserExecutor::parse(const std::string& text, const XmlReadLimits& limits,
                                     std::string* why) {
    if (auto over = xmlTextOverLimits(text, limits)) {
        if (why) *why = std::move(*over);
        return nullptr;
    }
    // The reader drops stray text around the root element; a document starts
    // and ends with markup.
    size_t first = text.find_first_not_of(" \t\r\n", text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0);
    size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos || text[first] != '<' || text[last] != '>') return nullptr;
    auto document = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result result =
        document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result || !xmlDepthWithin(*document, kMaxXmlDepth)) return nullptr;
    // The reader is lenient at the top level; a document has one root
    // element and no text beside it.
    int elements = 0;
    for (pugi::xml_node child : document->children()) {
        if (child.type() == pugi::node_element) ++elements;
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) return nullptr;
    }
    return elements == 1 ? document : nullptr;
}

void XMLParserExecutor::startTask(const std::string& text,
                                  std::shared_ptr<XMLParsingDelegate> delegate, int64_t tag,
                                  const XmlReadLimits& limits) {
    auto refuse = [delegate, tag](std::string reason) {
        delegate->onParseIsFinishWithError(
            XMLManagerException(XMLManagerException::sdk_EXCEPTION__PARSING_XML_EXCEPTION_TOO_LARGE,
                                std::move(reason)),
            tag);
    };
    // The size is known at once; the scan of the attributes is left to the background.
    if (text.size() > limits.documentBytes) {
        Platform::DispatchQueue::globalBackground()->async(
            [reason = *xmlTextOverLimits(text, limits), refuse] {
                LOCK()->sync([&] { refuse(reason); });
            });
        return;
    }
    Platform::DispatchQueue::globalBackground()->async([text, delegate, tag, limits, refuse] {
        LOCK()->sync([&] {
            std::string over;
            XmlDocument document = parse(text, limits, &over);
            if (!over.empty()) return refuse(std::move(over));
            if (!document) {
                delegate->onParseIsFinishWithError(
                    XMLManagerException(
                        XMLManagerException::
                            sdk_EXCEPTION__PARSING_XML_EXCEPTION_ERROR_DURING_PARSING),
                    tag);
                return;
            }
            delegate->onParseIsFinish(document, XmlElement::root(document), tag);
        });
    });
}

void XMLCreatorExecutor::startTask(FilePtr file, std::shared_ptr<XMLCreatorDelegate> delegate,
                                   int64_t tag) {
    Platform::DispatchQueue::globalBackground()->async(
        [file, delegate, tag] { LOCK()->sync([&] { delegate->onCreateIsStart(file, tag); }); });
}

void XMLManager::parseFile(const std::string& text, std::shared_ptr<XMLParsingDelegate> delegate,
                           int64_t tag, const XmlReadLimits& limits) {
    XMLParserExecutor().startTask(text, std::move(delegate), tag, limits);
}

void XMLManager::createXML(FilePtr file, std::shared_ptr<XMLCreatorDelegate> delegate,
                           int64_t tag) {
    XMLCreatorExecutor().startTask(std::move(file), std::move(delegate), tag);
}

}  // namespace Tarnwick
