#pragma once

#include <cstdint>
#include <string>

struct _xmlDoc;
typedef struct _xmlDoc xmlDoc;

// Reads an XML file chosen from outside (a show, a settings file): only a regular file of at
// most maxBytes is parsed, checked on the opened descriptor so the file parsed is the file
// checked. A pipe would block the reader until someone wrote into it, a device could be
// endless. No entities, DTDs or network. Null with the last error set on any failure.
class Qor_XmlFileReader {
public:
    // what names the file in the too-large message ("Show file").
    static xmlDoc* read(const std::string& path, uint64_t maxBytes, const std::string& what);
};
