#pragma once

// Production reaches devices, the production server and the production keys only from a
// process whose software profile is a production tool's; an application never does.
class Qor_ProductionGuard {
public:
    // True when the library object's profile derives from Qor_ProductionSoftwareProfile.
    static bool isProductionProcess();
    // The same, with error 31 as the last error when it does not.
    static bool check();
};
