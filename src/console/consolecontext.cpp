/*
 * Looks settings up in one in-memory copy of the file, turning each UTF-8 key into GBK to match
 * its undecoded bytes.
 */
#include "console/consolecontext.h"

#include "model/fileio.h"
#include "model/inifile.h"
#include "platform/gbk.h"
#include "platform/platform.h"

#include "ui/displaytext.h"
#include <utility>

namespace orlenza {

ContestFiles ConsoleContext::files() const
{
    // Built anew on each call from the platform's program directory.
    return ContestFiles(platform.programDirectory());
}

SettingKeyBytes settingKeyBytes(SettingKey key)
{
    return { gbk::encodeKnown(QString::fromUtf8(key.section)),
             gbk::encodeKnown(QString::fromUtf8(key.key)) };
}

SettingsSnapshot ConsoleContext::readSettings() const
{
    return SettingsSnapshot(readFileText(files().settingsFile()));
}

SettingsSnapshot::SettingsSnapshot(std::string fileText)
    : m_text(std::move(fileText))
{
}

// Later edits to the file stay unseen here; only a new readSettings() picks them up.
std::string SettingsSnapshot::value(SettingKey key) const
{
    const SettingKeyBytes k = settingKeyBytes(key);
    return iniValue(m_text, k.section, k.key);
}

} // namespace orlenza
