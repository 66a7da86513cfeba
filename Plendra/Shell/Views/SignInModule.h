#pragma once

#include <functional>
#include <string>

class QWidget;

namespace Plendra {

// The cloud sign-in page from a module that brings the web engine with it, loaded the first
// time the page is asked for: a start that never signs in maps no web engine.
std::function<QWidget*(QWidget* container)> signInModuleView(std::string path);

// The module's path from a path relative to the program's folder (where the installed tree
// and the build tree both put it); an absolute path is kept. Empty without a program path.
std::string signInModulePath(const std::string& programPath, const std::string& relative);
// The running program's own path, read at run time; empty when the system does not tell.
std::string runningProgramPath();

}  // namespace Plendra
