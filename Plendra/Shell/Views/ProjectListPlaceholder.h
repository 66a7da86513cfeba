#pragma once

#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

namespace Plendra {

// Stands in for the project list screen until it exists: the stored projects' names.
class ProjectListPlaceholder : public QListWidget {
    Q_OBJECT
public:
    using Names = std::function<std::vector<std::string>()>;
    explicit ProjectListPlaceholder(Names names, QWidget* parent = nullptr);
    void reload();

private:
    Names m_names;
};

}  // namespace Plendra
