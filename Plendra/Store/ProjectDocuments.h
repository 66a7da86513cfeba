#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Plendra {

class TessaroProject;

// The project file writer and reader, which a project's copy and the cloud's project files
// go through.
class ProjectDocuments {
public:
    using Parsed = std::function<void(bool ok, const std::optional<std::string>& error)>;
    // A document's format as the reader sees it.
    struct Format {
        bool read = false;  // a project of a format this reader reads
        std::string newer;  // the version of a project of a newer format; empty: none
    };

    virtual ~ProjectDocuments() = default;
    virtual std::optional<std::string> generateProjectXML(TessaroProject& project) = 0;
    // Null when the document is refused, with why in `why`.
    virtual TessaroProject* createProjectFromXML(const std::string& xml, const std::string& name,
                                                 double date, std::string* why) = 0;
    // A downloaded document into the store, in place of the local project of the same uid;
    // told when it is read (or refused). A document read with items left out is read, and the
    // message names them.
    virtual void parseProject(const std::string& xml, double date, const std::string& name,
                              const std::string& uid, Parsed done) = 0;
    // Read at once, nothing stored. A reader that knows of no other format reads them all.
    virtual Format formatOf(const std::string& xml) {
        (void)xml;
        return {.read = true, .newer = {}};
    }
};

}  // namespace Plendra
