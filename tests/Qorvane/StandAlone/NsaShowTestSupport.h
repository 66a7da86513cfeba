/*
 * Starts the exported C interface for as long as a fixture object lives and lets a test look at a
 * show from outside: the last library error, whether a handle still resolves, and the show's
 * content. An XPath query writes the show to a file in the fixture's temporary directory, parses
 * that file with libxml2 and returns the texts of the matching nodes.
 */
#pragma once

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Qorvane/StandAlone/Qor_NsaShow.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_Object.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

// A started exported interface for the show objects; the show read back through its XML.
class NsaShowFixture {
public:
    NsaShowFixture() { Qor_initCWrapper(); }
    ~NsaShowFixture() { Qor_finalizeCWrapper(); }

    static int32_t lastError() { return Qor_getLastError(); }
    static std::string lastErrorText() {
        // The description is a buffer from the library, so it is copied first and then handed back
        // for release.
        char* text = Qor_getLastErrorDescription();
        std::string copy = text ? text : "";
        Qor_releaseCharBuffer(text);
        return copy;
    }
    static void clearError() { Qor_Object::setErrorD(Qor_Error_NoError, std::string()); }
    // Whether the library object behind a handle still exists.
    static bool alive(uint64_t handle) {
        // The last error is cleared whatever the outcome, so read lastError() before asking this.
        const bool found = Qor_CWrapper::object<Qor_ApiObject>(handle).get() != nullptr;
        clearError();
        return found;
    }

    std::string xmlFile(Qorvane::Qor_NsaShow& show) {
        const std::string path = dir.file("show.xml");
        // Removes the file of an earlier call, so that a failed export cannot pass off old content
        // as new.
        std::remove(path.c_str());
        show.showXML(path);
        return path;
    }
    // The texts of the nodes an XPath expression finds in the show's XML.
    std::vector<std::string> xml(Qorvane::Qor_NsaShow& show, const std::string& path) {
        std::vector<std::string> texts;
        xmlDoc* doc = xmlReadFile(xmlFile(show).c_str(), nullptr, XML_PARSE_NONET);
        // An unreadable file gives an empty list, just like an expression that matches nothing.
        if (!doc) return texts;
        xmlXPathContext* context = xmlXPathNewContext(doc);
        xmlXPathObject* found =
            xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path.c_str()), context);
        if (found && found->nodesetval)
            for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
                xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
                texts.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
                xmlFree(text);
            }
        xmlXPathFreeObject(found);
        xmlXPathFreeContext(context);
        xmlFreeDoc(doc);
        return texts;
    }

    Qor_ToolRunner::TempDir dir;
};
