/*
 * Passes the command line and the build's macros to runPlendra; without PLENDRA_SIGN_IN_MODULE the
 * last value is null.
 */
#include "Shell/Views/ShellMain.h"

int main(int argc, char** argv) {
    return Plendra::runPlendra(argc, argv,
                               {PLENDRA_VERSION, PLENDRA_BUILD, PLENDRA_RESOURCES_RELATIVE,
#ifdef PLENDRA_SIGN_IN_MODULE
                                PLENDRA_SIGN_IN_MODULE
#else
                                nullptr
#endif
                               });
}
