#include "settings.h"

#include <algorithm>

void KeepGridInRange(int& buttonX, int& buttonY) {
    buttonX = std::clamp(buttonX, MinButtonX, MaxSlots / MinButtonY);
    buttonY = std::clamp(buttonY, MinButtonY, MaxSlots / buttonX);
}

void SettingsRecord::KeepInRange() {
    PageNum = std::clamp(PageNum, MinPageNum, MaxPageNum);
    KeepGridInRange(ButtonX, ButtonY);
    if (HotkeyModifiers < 0 || HotkeyModifiers >= HotkeyModifierCount)
        HotkeyModifiers = 3;
    if (HotkeyKey < 0 || HotkeyKey >= HotkeyKeyCount)
        HotkeyKey = 19;
}
