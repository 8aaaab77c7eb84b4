#include "console/consolecontext.h"

#include "console/displaytext.h"
#include "model/fileio.h"
#include "model/inifile.h"
#include "platform/gbk.h"
#include "platform/platform.h"

namespace orlenza {

ContestFiles ConsoleContext::files() const
{
    return ContestFiles(toPath(platform.programDirectory()));
}

std::string ConsoleContext::setting(SettingKey key) const
{
    const std::string s = gbk::encodeKnown(QString::fromUtf8(key.section));
    const std::string k = gbk::encodeKnown(QString::fromUtf8(key.key));
    // Within one load the file is read once; elsewhere at every reading.
    return settingsText ? iniValue(*settingsText, s, k) : readIniKey(files().settingsFile(), s, k);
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
