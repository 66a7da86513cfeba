/*
 * Fills a list widget with a fixed heading row followed by the names its callback returns, read
 * afresh at each reload.
 */
#include "Shell/Views/ProjectListPlaceholder.h"

#include "Shell/LocalizedTexts.h"

namespace Plendra {

ProjectListPlaceholder::ProjectListPlaceholder(Names names, QWidget* parent)
    : QListWidget(parent), m_names(std::move(names)) {
    setObjectName(QStringLiteral("ProjectList"));
    reload();
}

void ProjectListPlaceholder::reload() {
    clear();
    addItem(QString::fromStdString(localizedText("My Projects")));
    // Enabled but not selectable, so the heading cannot be picked as a project.
    item(0)->setFlags(Qt::ItemIsEnabled);
    if (m_names)
        for (const auto& name : m_names()) addItem(QString::fromStdString(name));
}

}  // namespace Plendra
