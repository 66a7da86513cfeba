#include "Shell/Views/ShellMain.h"
#include "Shell/Views/SignInModule.h"

int main(int argc, char** argv) {
#ifdef PLENDRA_SIGN_IN_MODULE
    // Beside the program's own folder, as installed or built.
    Plendra::useSignInModule(
        Plendra::signInModulePath(Plendra::runningProgramPath(), PLENDRA_SIGN_IN_MODULE));
#endif
    return Plendra::runPlendra(argc, argv,
                               {PLENDRA_VERSION, PLENDRA_BUILD, PLENDRA_DEFAULT_RESOURCES});
}
