#pragma once

#include "model/contestfiles.h"
#include "model/settingkeys.h"

#include <optional>
#include <string>

namespace orlenza {

class MainWindow;
class Platform;
struct ContestState;

// What every part of the console works on: the window and its controls, the
// platform's services and the one contest state, plus the two look-ups they
// all need (the data files beside the program and a value of the settings
// file). The console owns it; its parts hold a reference.
struct ConsoleContext
{
    MainWindow &window;
    Platform &platform;
    ContestState &state;
    // The settings file while a load reads many keys from it, else empty.
    std::optional<std::string> settingsText;

    ContestFiles files() const;
    // One value of the settings file (GBK bytes), the empty text when absent.
    std::string setting(SettingKey key) const;
};

// A key's section and name as the settings file holds them (GBK).
struct SettingKeyBytes
{
    std::string section;
    std::string key;
};
SettingKeyBytes settingKeyBytes(SettingKey key);

// While it lives, the settings file is read once and every setting() of the
// context answers from that reading: for a handler that needs many keys.
class SettingsReadOnce
{
public:
    explicit SettingsReadOnce(ConsoleContext &context);
    ~SettingsReadOnce();
    SettingsReadOnce(const SettingsReadOnce &) = delete;
    SettingsReadOnce &operator=(const SettingsReadOnce &) = delete;

private:
    ConsoleContext &m_context;
};

} // namespace orlenza
