#pragma once

#include <string>

namespace Plendra {

// The cloud sign-in page comes from a module that brings the web engine with it, loaded the
// first time the page is asked for: a start that never signs in maps no web engine.
void useSignInModule(std::string path);

}  // namespace Plendra
