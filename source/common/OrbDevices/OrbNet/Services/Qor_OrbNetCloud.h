#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "Interfaces/Qor_InternetInterface.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "Runtime/Qor_Object.h"

class Qor_OrbNetDevice;

// The find-me and cloud-association requests of a network device (270 to 272). The
// cloud service's public key is the model's: by default "<family id>.ecc_cloud"
// (33 bytes, compressed) from the secrets file.
class Qor_OrbNetCloud : public virtual Qor_InternetInterface, public virtual Qor_Object {
public:
    // The name field's size: a longer UTF-8 form is refused, never cut.
    static constexpr size_t MaxAccountBytes = 32;

    explicit Qor_OrbNetCloud(Qor_OrbNetDevice* device);
    ~Qor_OrbNetCloud() override;

    bool sendFindMeUpdate() override;
    bool queryLastFindMeUpdateStamp(uint64_t& stamp) override;
    // The request holds the 32-byte challenge and the serial number (LE); on success the
    // reply holds the device's 64 answer bytes. Names over 32 characters are refused (23).
    bool performCloudAssociationCommunication(const uint8_t* request, uint32_t length,
                                              const Qor_WString& account, uint16_t code,
                                              std::vector<uint8_t>& reply, bool flag) override;
    const uint8_t* getEccCloud() override;

    // The name field's bytes: the whole UTF-8 form, which the cloud signs as well (a form cut
    // to the character count signs another name than the one the library checks).
    static std::string accountField(const Qor_WString& account);

private:
    bool pExchange(const Qor_OrbNetConstant::VersionedStampedHeader& request, size_t size,
                   size_t replySize, std::vector<uint8_t>& reply);

    Qor_OrbNetDevice* _netDevice;
    std::unique_ptr<Qor_SecretValue> _cloudKey;
};
