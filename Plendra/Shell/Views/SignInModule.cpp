#include "Shell/Views/SignInModule.h"

#include <QLibrary>
#include <QWidget>
#include <filesystem>
#include <system_error>

namespace Plendra {

std::function<QWidget*(QWidget* container)> signInModuleView(std::string path) {
    // Qt::AA_ShareOpenGLContexts is left unset: on a display it makes the application load
    // OpenGL (with a software renderer some 55 MB) at its start; the web engine, loaded later,
    // then renders without contexts shared with the window (it says so once).
    return [path = QString::fromStdString(path)](QWidget* container) -> QWidget* {
        using Make = QWidget* (*)(QWidget*);
        static const Make make = [&path] {
            QLibrary module(path);
            auto found = reinterpret_cast<Make>(module.resolve("wayfernlinkMakeSignInView"));
            if (!found)
                qWarning("The sign-in page cannot be shown: %s", qPrintable(module.errorString()));
            return found;
        }();
        return make ? make(container) : nullptr;
    };
}

std::string signInModulePath(const std::string& programPath, const std::string& relative) {
    const std::filesystem::path module(relative);
    if (module.is_absolute()) return module.lexically_normal().string();
    if (programPath.empty()) return {};
    return (std::filesystem::path(programPath).parent_path() / module).lexically_normal().string();
}

std::string runningProgramPath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

}  // namespace Plendra
