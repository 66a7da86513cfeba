// BMP files from outside: any bytes load or fail with an error, never crash,
// and a loaded picture exports and saves within its own store.
#include <sstream>
#include <vector>

#include "Graphics/Qor_Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
    static const bool limited = (Qor_Bitmap::setMaximumLoadPixelCount(1u << 20), true);
    (void)limited;
    Qor_Bitmap bitmap;
    if (!bitmap.Load(std::vector<unsigned char>(data, data + size))) return 0;
    uint32_t needed = 0;
    if (bitmap.getBits(nullptr, needed, 0xf800, 0x7e0, 0x1f, 0, true) && needed) {
        std::vector<unsigned char> out(needed);
        bitmap.getBits(out.data(), needed, 0xf800, 0x7e0, 0x1f, 0, true);
    }
    std::ostringstream saved;
    bitmap.save(saved, 24);
    Qor_Bitmap back;
    const std::string bytes = saved.str();
    back.Load(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    return 0;
}
