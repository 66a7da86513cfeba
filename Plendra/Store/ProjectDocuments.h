#pragma once

#include <optional>
#include <string>

namespace Plendra {

class TessaroProject;

// The project file writer and reader, which a project's copy goes through.
class ProjectDocuments {
public:
    virtual ~ProjectDocuments() = default;
    virtual std::optional<std::string> generateProjectXML(TessaroProject& project) = 0;
    // Null when the document is refused.
    virtual TessaroProject* createProjectFromXML(const std::string& xml, const std::string& name,
                                                 double date) = 0;
};

}  // namespace Plendra
