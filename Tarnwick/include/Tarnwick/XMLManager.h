#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/DispatchQueue.h"
#include "Tarnwick/File.h"
#include "Tarnwick/SdkException.h"
#include "Tarnwick/XmlElement.h"
#include "Tarnwick/XmlReadLimits.h"

namespace Tarnwick {

// Receiver of a parse; called on a background thread while the parser queue
// is held, so the next parse starts only after this call returns.
class XMLParsingDelegate {
public:
    virtual ~XMLParsingDelegate() = default;
    virtual void onParseIsFinish(const XmlDocument& document, const XmlElement& element,
                                 int64_t tag) = 0;
    virtual void onParseIsFinishWithError(const XMLManagerException& error, int64_t tag) = 0;
};

// Receiver of a creation turn: builds its document inside the call.
class XMLCreatorDelegate {
public:
    virtual ~XMLCreatorDelegate() = default;
    virtual void onCreateIsStart(const FilePtr& file, int64_t tag) = 0;
};

class XMLParserExecutor {
public:
    // Serialises every parse of the process.
    static const std::shared_ptr<Platform::DispatchQueue>& LOCK();
    // A text over its size limit is refused at once and never copied; one with an attribute
    // over its limit is found by the background, which gives every error.
    void startTask(const std::string& text, std::shared_ptr<XMLParsingDelegate> delegate,
                   int64_t tag, const XmlReadLimits& limits = {});
    // The parse itself, on the calling thread: a document with exactly one
    // root element, or nothing. `why` is set when the text is over its limits.
    static XmlDocument parse(const std::string& text, const XmlReadLimits& limits = {},
                             std::string* why = nullptr);
};

class XMLCreatorExecutor {
public:
    // Serialises every document creation of the process.
    static const std::shared_ptr<Platform::DispatchQueue>& LOCK();
    void startTask(FilePtr file, std::shared_ptr<XMLCreatorDelegate> delegate, int64_t tag);
};

class XMLManager {
public:
    static void parseFile(const std::string& text, std::shared_ptr<XMLParsingDelegate> delegate,
                          int64_t tag, const XmlReadLimits& limits = {});
    static void createXML(FilePtr file, std::shared_ptr<XMLCreatorDelegate> delegate, int64_t tag);
};

}  // namespace Tarnwick
