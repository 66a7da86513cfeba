#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Qor_Object.h"
#include "support/Qor_ToolRunner.h"

// Owns a parsed document; parsing never loads a DTD or the network.
struct ShowTestDoc {
    explicit ShowTestDoc(const std::string& text)
        : doc(xmlReadMemory(text.data(), int(text.size()), "test.xml", nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
              xmlFreeDoc) {}
    xmlNode* root() const { return doc ? xmlDocGetRootElement(doc.get()) : nullptr; }
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc;
};

// Serialises an element (taking it) into a document text.
inline std::string showTestXmlText(xmlNode* node) {
    xmlDoc* doc = xmlNewDoc(BAD_CAST "1.0");
    xmlDocSetRootElement(doc, node);
    xmlChar* buffer = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &buffer, &size, "UTF-8", 1);
    std::string text(reinterpret_cast<const char*>(buffer), size_t(size));
    xmlFree(buffer);
    xmlFreeDoc(doc);
    return text;
}

inline std::vector<unsigned char> showTestBytes(const std::string& hex) {
    std::string digits;
    for (char c : hex)
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    return Qor_ToolRunner::fromHex(digits);
}

inline std::string showTestHex(const std::vector<unsigned char>& bytes) {
    return Qor_ToolRunner::toHex(bytes);
}

// A last-error value that no code under test raises, to see that nothing was raised.
inline void showTestClearError() { Qor_Object::setErrorD(Qor_Error_Qor_NoEffect, "sentinel"); }
inline bool showTestErrorUntouched() {
    return Qor_Object::getLastError() == Qor_Error_Qor_NoEffect;
}

// The seeds a fuzz target starts from: the files of fuzz/corpus/<name>.
inline std::vector<std::string> showTestFuzzSeeds(const char* name) {
    std::vector<std::string> result;
    const std::filesystem::path folder =
        std::filesystem::path(QOR_SOURCE_DIR) / "fuzz" / "corpus" / name;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        result.push_back(text.str());
    }
    return result;
}
