#pragma once

// The system's message box (Windows), as tests read it with Win32 calls.

#include <windows.h>

#include <QString>
#include <vector>

#include "win32_icon_pixels.h"

namespace ostracalc::test {

inline QString WindowText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return QString::fromWCharArray(text);
}

// The visible message boxes (dialog class "#32770") of this thread.
inline std::vector<HWND> SystemMessageBoxes() {
    std::vector<HWND> found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (IsWindowVisible(window) && QString::fromWCharArray(name) == QLatin1String("#32770"))
                reinterpret_cast<std::vector<HWND>*>(result)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// One of them, or null.
inline HWND SystemMessageBox() {
    const std::vector<HWND> boxes = SystemMessageBoxes();
    return boxes.empty() ? nullptr : boxes.front();
}

// Its text (the static control 0xFFFF), and whether its icon (the static
// control that shows one; Windows and Wine number it differently) is the
// system's error icon.
inline QString SystemMessageBoxText(HWND box) { return WindowText(GetDlgItem(box, 0xFFFF)); }
inline bool ShowsErrorIcon(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
        const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        if (icon) return IconPixels(icon) == IconPixels(LoadIconW(nullptr, IDI_ERROR));
    }
    return false;
}

}  // namespace ostracalc::test
