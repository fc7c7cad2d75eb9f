#include "error_box.h"

#include <windows.h>

#include <QString>
#include <QWidget>

namespace ostracalc::platform {

BoxLoop ShowErrorBox(QWidget& owner, const QString& caption, const QString& text) {
    MessageBoxW(reinterpret_cast<HWND>(owner.winId()), reinterpret_cast<const wchar_t*>(text.utf16()),
                reinterpret_cast<const wchar_t*>(caption.utf16()), MB_OK | MB_ICONERROR);
    return BoxLoop::System;
}

}  // namespace ostracalc::platform
