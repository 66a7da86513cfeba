#include "Qor_ShowMapDocument.h"

#include <istream>

#include "ObjectModel/Qor_XmlShowSpecification.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_StreamBuffer.h"
#include "StandAlone/Qor_Show.h"
#include "StandAlone/Qor_ShowXml.h"
#include "StandAlone/Qor_StandAloneIdentity.h"
#include "StandAlone/Qor_Writer.h"

namespace {
using S = Qor_XmlShowSpecification;
}  // namespace

Qor_ShowMapDocument::Qor_ShowMapDocument(const Qor_Show& show, uint64_t timestamp,
                                         const std::string& uuid)
    : _doc(xmlNewDoc(BAD_CAST "1.0"), xmlFreeDoc) {
    _root = _doc ? Qor_ShowXml::newNode(S::ShowMapNodeRoot) : nullptr;
    if (!_root) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return;
    }
    xmlDocSetRootElement(_doc.get(), _root);
    Qor_ShowXml::addNumberChild(_root, S::ShowMapNodeTimestamp, timestamp);
    Qor_ShowXml::addChild(_root, S::ShowMapNodeUuid, uuid);
    Qor_ShowXml::addChild(_root, S::ShowMapNodeQorVersion,
                          Qor_StandAloneIdentity::getVersionName());
    Qor_ShowXml::addChild(_root, S::ShowMapNodeSoftware, Qor_StandAloneIdentity::getSoftwareName());
    Qor_ShowXml::addNumberChild(_root, S::ShowMapNodeChannelsCount, show.getChannelsCount());
}

xmlNode* Qor_ShowMapDocument::addSection(const char* name, size_t count) {
    xmlNode* section = Qor_ShowXml::addEmptyChild(_root, name);
    Qor_ShowXml::setProp(section, S::ShowMapPropCount, std::to_string(count));
    return section;
}

xmlNode* Qor_ShowMapDocument::addItem(xmlNode* section, const std::string& index) {
    xmlNode* item = Qor_ShowXml::addEmptyChild(section, S::ShowMapNodeItem);
    Qor_ShowXml::setProp(item, S::ShowMapPropIndex, index);
    return item;
}

void Qor_ShowMapDocument::addTimeTriggers(const std::list<Qor_TimeTrigger*>& triggers) {
    xmlNode* times = addSection(S::ShowMapNodeTimeTrigger, triggers.size());
    for (const Qor_TimeTrigger* trigger : triggers)
        if (trigger) Qor_ShowXml::appendChild(times, trigger->toXmlNode());
}

bool Qor_ShowMapDocument::write(Qor_Writer& writer, const char* encoding) {
    xmlChar* buffer = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(_doc.get(), &buffer, &size, encoding, 0);
    if (!buffer) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    Qor_StreamBuffer streamBuffer(reinterpret_cast<const unsigned char*>(buffer), uint64_t(size));
    std::istream stream(&streamBuffer);
    const bool written = writer.writeFile("show_map.xml", stream, 0);
    xmlFree(buffer);
    return written;
}
