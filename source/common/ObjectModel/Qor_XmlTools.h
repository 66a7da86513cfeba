#pragma once

#include <cstdint>
#include <string>

struct _xmlNode;
typedef struct _xmlNode xmlNode;

// XML mix-in of the show-model classes: an object writes itself as one
// element and fills itself from one.
class Qor_XmlTools {
public:
    virtual ~Qor_XmlTools() = default;

    // A new element that the caller owns (links into a document or frees).
    virtual xmlNode* toXmlNode() const = 0;
    // Fills the object from the element; false with the last error set when
    // the element does not describe such an object.
    virtual bool fromXmlNode(const xmlNode* node) = 0;

    // The object's element as the root of a new file, replacing any file there whole or not at
    // all: a write that fails (a full disk) leaves the file as it was (Qor_FileReplace).
    bool toXmlFile(const std::string& path) const;
    // Reads a file written by toXmlFile. External entities, DTDs and network
    // access are never used: show files come from users. Only a regular file of at most
    // MaxXmlFileBytes is read.
    bool fromXmlFile(const std::string& path);
    // As large as a whole show file may be: an element may be a scene with its steps.
    static constexpr uint64_t MaxXmlFileBytes = 1024ull * 1024 * 1024;
};
