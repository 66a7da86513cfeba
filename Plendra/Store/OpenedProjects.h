#pragma once

namespace Plendra {

// What shows the open project's scenes beside the canvas (the play and write screen): told once
// another project has been opened or made, so that it shows no places of
// the project before.
class OpenedProjects {
public:
    virtual void projectOpened() = 0;

protected:
    ~OpenedProjects() = default;
};

}  // namespace Plendra
