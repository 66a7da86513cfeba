#include "Qor_XmlFileReader.h"

#include <libxml/parser.h>

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_RegularFile.h"

xmlDoc* Qor_XmlFileReader::read(const std::string& path, uint64_t maxBytes,
                                const std::string& what) {
    Qor_RegularFile file(path);
    switch (file.open(maxBytes)) {
        case Qor_RegularFile::Opened::CannotOpen:
            QOR_SET_ERROR(Qor_Error_FileDoesNotExist, "Cannot open " + path);
            return nullptr;
        case Qor_RegularFile::Opened::NotAFile:
            QOR_SET_ERROR(Qor_Error_Qor_InvalidFileFormat, path + " is not a file");
            return nullptr;
        case Qor_RegularFile::Opened::TooLarge:
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                          what + " too large: " + std::to_string(file.size()) + " bytes in " +
                              path + ", at most " + std::to_string(maxBytes));
            return nullptr;
        case Qor_RegularFile::Opened::Ok:
            break;
    }
    xmlDoc* doc = xmlReadFd(file.descriptor(), path.c_str(), nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) QOR_SET_ERROR(Qor_Error_Qor_InvalidFileFormat, "Malformed XML in " + path);
    return doc;
}
