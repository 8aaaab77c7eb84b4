#pragma once

#include "model/contestfiles.h"
#include "model/settingkeys.h"

#include <string>

namespace orlenza {

class MainWindow;
class Platform;
class SettingsSnapshot;
struct ContestState;

// What every part of the console works on: the window and its controls, the
// platform's services and the one contest state, plus the two look-ups they
// all need (the data files beside the program and the settings file). The
// console owns it; its parts hold a reference.
struct ConsoleContext
{
    MainWindow &window;
    Platform &platform;
    ContestState &state;

    ContestFiles files() const;
    // The settings file as it is now, read once.
    SettingsSnapshot readSettings() const;
};

// A key's section and name as the settings file holds them (GBK).
struct SettingKeyBytes
{
    std::string section;
    std::string key;
};
SettingKeyBytes settingKeyBytes(SettingKey key);

// The settings file as read at one moment: a handler that needs several of
// its values reads the file once and takes them all from the snapshot.
class SettingsSnapshot
{
public:
    explicit SettingsSnapshot(std::string fileText);

    // One value (GBK bytes), the empty text when absent.
    std::string value(SettingKey key) const;

private:
    std::string m_text;
};

} // namespace orlenza
