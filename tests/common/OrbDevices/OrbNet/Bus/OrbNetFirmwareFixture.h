#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "OrbNetBusFixture.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

// The bus fixture for the firmware updates: a recorder of the firmware progress and the
// emulator's answers read back as bytes and counts.
class OrbNetFirmwareFixture : public OrbNetBusFixture {
public:
    using Bytes = Qor_ToolRunner::Bytes;

    struct Step {
        uint32_t value;
        uint32_t maximum;
        std::wstring text;
    };
    // Every firmware progress report, and a hook run on the reporting thread.
    struct Progress : Qor_FirmwareManagementInterface::CallBackOnProgress {
        void onFirmwareUpdatingProgress(const Qor_Device*, uint32_t value, uint32_t maximum,
                                        const Qor_WString& text) override {
            steps.push_back({value, maximum, text});
            if (hook) hook(steps.back());
        }
        bool has(const std::wstring& text) const {
            for (const Step& step : steps)
                if (step.text == text) return true;
            return false;
        }
        std::vector<Step> steps;
        std::function<void(const Step&)> hook;
    };

protected:
    // Emulator and model go before the bus, the model's registration after it.
    void TearDown() override {
        if (firmware) firmware->removeCallBackOnProgress(&progress);
        firmware = nullptr;
        emulator.reset();
        OrbNetBusFixture::TearDown();
        registration.reset();
    }
    // The device at 10.77.0.5 under the registration's model, opened, listened to.
    template <typename Model>
    Model* startModel(std::shared_ptr<void> modelRegistration, const Settings& settings) {
        registration = std::move(modelRegistration);
        emulator = startDevice(5, settings);
        Model* model = openModel<Model>();
        if (model) {
            firmware = model;
            model->addCallBackOnProgress(&progress);
        }
        return model;
    }
    static long count(OrbNetEmulatorProcess& emulator, int opCode) {
        const std::string answer = emulator.command("count tcp " + std::to_string(opCode));
        return answer.rfind("ok ", 0) == 0 ? std::stol(answer.substr(3)) : -1;
    }
    static Bytes show(OrbNetEmulatorProcess& emulator, size_t length, size_t address = 0) {
        const std::string answer =
            emulator.command("show " + std::to_string(address) + " " + std::to_string(length));
        return answer.rfind("ok ", 0) == 0 ? Qor_ToolRunner::fromHex(answer.substr(3)) : Bytes();
    }
    // An update of the opened model (its image of version 0x200) whose device comes back from
    // its restart with `firmwareRecord` (the decimal its record carries; empty: the firmware it
    // had, 1.00): only with the image's version is it up to date, else it fails with error 36.
    void expectUpdateBackWith(const std::string& firmwareRecord) {
        ASSERT_NE(firmware, nullptr);
        const bool taken = firmwareRecord == "200";
        progress.steps.clear();
        progress.hook = [this, firmwareRecord](const Step& step) {
            if (step.text == L"Device restart" && !firmwareRecord.empty()) {
                EXPECT_TRUE(emulator->commandOk("set firmware " + firmwareRecord));
            }
        };
        EXPECT_EQ(taken, firmware->updateFirmware(Qor_FirmwareChannel_Stable))
            << Qor_Object::getLastErrorDescription();
        progress.hook = nullptr;
        if (taken) {
            EXPECT_EQ(0x200u, firmware->getDeviceFirmwareVersion());
        } else {
            EXPECT_EQ(Qor_Error_Qor_FirmwareTooOld, Qor_Object::getLastError());
        }
        EXPECT_EQ(taken, progress.has(L"Device is up to date"));
    }
    // sha256sum of all the bytes but the last 32, as hex.
    std::string digestOfBody(const Bytes& bytes) {
        if (bytes.size() < 32) return std::string();
        Qor_ToolRunner::writeFile(temp.file("body.bin"), Bytes(bytes.begin(), bytes.end() - 32));
        bool ok = false;
        const std::string output = runTool("sha256sum " + temp.file("body.bin"), &ok);
        EXPECT_TRUE(ok) << output;
        return output.substr(0, 64);
    }
    static uint32_t u32(const Bytes& bytes, size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }
    // The one listed device, opened, as the model the registration made.
    template <typename Model>
    Model* openModel() {
        if (enumerateQuickly(400) == 0) return nullptr;
        auto* device = dynamic_cast<Model*>(bus()->getDevice(0u));
        return device && device->open(true) ? device : nullptr;
    }

    Qor_ToolRunner::TempDir temp;
    std::shared_ptr<void> registration;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    Qor_FirmwareManagementInterface* firmware = nullptr;
    Progress progress;
};
