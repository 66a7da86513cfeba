// Number texts of fixture files read and write the same under a decimal-comma locale, as
// the app runs once its toolkit has set the user's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale>
#include <optional>
#include <string>

#include "Tarnwick/FYXValue.h"

using namespace Tarnwick;

namespace {

// Switches the whole process (C and C++ locales) to a locale that writes a decimal comma,
// and back at the end.
class CommaLocale {
public:
    CommaLocale() : _saved(std::setlocale(LC_ALL, nullptr)), _savedGlobal(std::locale()) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (!std::setlocale(LC_ALL, name)) continue;
            if (std::string(std::localeconv()->decimal_point) == ",") {
                std::locale::global(std::locale(name));
                _name = name;
                return;
            }
        }
        std::setlocale(LC_ALL, _saved.c_str());
    }
    ~CommaLocale() {
        std::locale::global(_savedGlobal);
        std::setlocale(LC_ALL, _saved.c_str());
    }
    const std::string& name() const { return _name; }

private:
    std::string _saved;
    std::locale _savedGlobal;
    std::string _name;
};

}  // namespace

TEST(NumberTexts, ReadAndWrittenWithAPointUnderACommaLocale) {
    CommaLocale comma;
    if (comma.name().empty())
        GTEST_SKIP() << "no locale with a decimal comma is installed (scripts/setup.sh "
                        "generates de_DE.UTF-8)";
    // The locale is in force: the C library itself now stops at the point.
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.0) << comma.name();

    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"1.5", 1.5},
                 {"-2e1", -20.0},
                 {"+0.25", 0.25},
                 {".5", 0.5},
                 {"7", 7.0},
                 {"-0.125E-2", -0.00125},
                 {"1,5", std::nullopt},
                 {" 1.5", std::nullopt},
                 {"1.5cm", std::nullopt},
                 {"", std::nullopt},
                 {"abc", std::nullopt},
                 {"+-1", std::nullopt},
                 {"inf", std::nullopt},
                 {"nan", std::nullopt},
                 {"1e999", std::nullopt},
                 {"0x1p3", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(FYXValue::real(c.text), c.value) << c.text;

    for (double value : {1.5, -0.1, 1e20, 123456.789, 0.0, -3.0, 2.5e-7}) {
        const std::string text = FYXValue::realText(value);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        EXPECT_EQ(FYXValue::real(text), value) << text;
    }
    EXPECT_EQ(FYXValue::realText(1.5), "1.5");
    EXPECT_EQ(FYXValue::realText(std::numeric_limits<double>::infinity()), "0");
}
