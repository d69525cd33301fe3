#include "settings/settings_file.h"

#include <array>

#include "settings/ini_settings_file.h"
#include "settings/start_with_system.h"

namespace fonika {

std::string settingsFilePath(Program& program) {
    const ProcessPort& process = program.ports.process;
    const std::string fileName(settingsFileName);
    const std::string beside = process.executableDirectory() + process.pathSeparator() + fileName;
    const std::optional<std::string> userFolder = process.userSettingsDirectory();
    if (!userFolder) return beside;
    // A portable copy: the user put a file there that the program may write.
    const FileFacts facts = program.ports.files.inspect(beside);
    if (facts.kind == FileKind::regular && facts.writable && !facts.readOnly) return beside;
    return *userFolder + process.pathSeparator() + fileName;
}

namespace {

void saveSettings(Program& program) {
    const std::string path = settingsFilePath(program);
    const auto items = program.menu.settingItems();
    std::array<SettingText, items.size()> texts;
    for (std::size_t n = 0; n < items.size(); ++n) {
        texts[n] = {items[n]->settingKey, items[n]->checked ? checkedText : uncheckedText};
    }
    IniSettingsFile file(program.ports.files);
    if (const Problem problem = file.writeTexts(path, settingsSection, texts)) {
        program.ports.process.reportProblem("Fonika: the settings were not saved: " + *problem + ".");
    }
}

void loadSettings(Program& program) {
    const std::string path = settingsFilePath(program);
    MenuTree& menu = program.menu;
    const auto items = menu.settingItems();
    std::array<SettingText, items.size()> defaults;
    for (std::size_t n = 0; n < items.size(); ++n) {
        defaults[n] = {items[n]->settingKey, items[n]->checked ? checkedText : uncheckedText};
    }
    IniSettingsFile file(program.ports.files);
    const std::vector<std::string> texts = file.readTexts(path, settingsSection, defaults);
    for (std::size_t n = 0; n < items.size(); ++n) {
        MenuItem* item = items[n];
        const std::string_view text = n < texts.size() ? std::string_view(texts[n]) : defaults[n].value;
        item->checked = text == checkedText;
        if (item == &menu.menuKeepOnTop) program.ports.mainWindow.setAlwaysOnTop(item->checked);
        if (item == &menu.menuEscExits) program.ports.mainWindow.setEscCloses(item->checked);
    }
    applyStartWithSystem(program);
}

}  // namespace

void syncSettings(Program& program, bool save) {
    if (save) {
        saveSettings(program);
    } else {
        loadSettings(program);
    }
}

}  // namespace fonika
