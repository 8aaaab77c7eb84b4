#include "console/consolecontext.h"

#include "model/fileio.h"
#include "model/inifile.h"
#include "platform/gbk.h"
#include "platform/platform.h"
#include "ui/displaytext.h"

namespace orlenza {

ContestFiles ConsoleContext::files() const
{
    return ContestFiles(platform.programDirectory());
}

SettingKeyBytes settingKeyBytes(SettingKey key)
{
    return { gbk::encodeKnown(QString::fromUtf8(key.section)),
             gbk::encodeKnown(QString::fromUtf8(key.key)) };
}

std::string ConsoleContext::setting(SettingKey key) const
{
    const SettingKeyBytes k = settingKeyBytes(key);
    // While a SettingsReadOnce lives the file is read once; else at every reading.
    return settingsText ? iniValue(*settingsText, k.section, k.key)
                        : readIniKey(files().settingsFile(), k.section, k.key);
}

SettingsReadOnce::SettingsReadOnce(ConsoleContext &context)
    : m_context(context)
{
    m_context.settingsText = readFileText(m_context.files().settingsFile());
}

SettingsReadOnce::~SettingsReadOnce()
{
    m_context.settingsText.reset();
}

} // namespace orlenza
