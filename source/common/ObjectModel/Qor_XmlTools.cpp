#include "Qor_XmlTools.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

#include "ObjectModel/Qor_XmlFileReader.h"
#include "Runtime/Qor_FileReplace.h"
#include "Runtime/Qor_Object.h"

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

}  // namespace

bool Qor_XmlTools::toXmlFile(const std::string& path) const {
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    xmlNode* node = toXmlNode();
    if (!node) {
        // The element's own reason, when it gave one.
        if (Qor_Object::getLastError() == Qor_Error_NoError)
            QOR_SET_ERROR(Qor_Error_Qor_InternalError, "Cannot build the XML element");
        return false;
    }
    DocPtr doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!doc) {
        xmlFreeNode(node);
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "Cannot create the XML document");
        return false;
    }
    xmlDocSetRootElement(doc.get(), node);
    // The document is made whole in memory, then replaces the file whole: a disk that fills or
    // fails part-way leaves the file as it was.
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &text, &size, "UTF-8", 1);
    if (!text || size < 0) {
        xmlFree(text);
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "Cannot write the XML document");
        return false;
    }
    const bool written = Qor_FileReplace::replace(path, text, size_t(size));
    xmlFree(text);
    return written;
}

bool Qor_XmlTools::fromXmlFile(const std::string& path) {
    // No XML_PARSE_NOENT and no DTD loading: entities stay unexpanded.
    DocPtr doc(Qor_XmlFileReader::read(path, MaxXmlFileBytes, "XML file"));
    if (!doc) return false;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidFileFormat, "No root element in " + path);
        return false;
    }
    if (fromXmlNode(root)) return true;
    // A file whose content the object refuses is a file of the wrong format.
    QOR_SET_ERROR(Qor_Error_Qor_InvalidFileFormat, "");
    return false;
}
