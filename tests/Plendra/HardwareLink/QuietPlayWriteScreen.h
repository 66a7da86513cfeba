#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "HardwareLink/PlayWriteViewModel.h"

namespace PlendraTest {

// A play and write screen that shows nothing; a test overrides what it listens to and holds
// the registration for as long as it listens.
struct QuietPlayWriteScreen : Plendra::PlayWriteViewModel::Screen {
    void updateCollection() override {}
    void reloadArea(int64_t) override {}
    void showEditScene(int64_t, double, double, int64_t) override {}
    void showSceneSetting() override {}
    void showCalendar(bool) override {}
    void updateWriteButtons() override {}
    void showExceedCapacityAlert(const std::string&) override {}
    void showProgressPopover() override {}
    void showMessageAlert(const std::string&, const std::string&) override {}
    void showEraseFirstQuestion(const std::string&, const std::string&) override {}
};

// Hears the screen's alerts through the calls a test gives (either may stay empty), on the
// thread they are told on.
struct AlertsPlayWriteScreen : QuietPlayWriteScreen {
    void showMessageAlert(const std::string& title, const std::string& text) override {
        if (message) message(title, text);
    }
    void showExceedCapacityAlert(const std::string& what) override {
        if (capacity) capacity(what);
    }
    void showEraseFirstQuestion(const std::string& title, const std::string& text) override {
        if (question) question(title, text);
    }
    std::function<void(const std::string&title, const std::string&text)> message, question;
    std::function<void(const std::string& what)> capacity;
};

}  // namespace PlendraTest
