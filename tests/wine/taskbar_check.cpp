// What Windows would show on the taskbar for a running ostracalc.exe, asked
// with Win32 calls from another process (under Wine, where no taskbar is
// drawn). Finds the program by its main window's caption, then:
//   taskbar_check windows       the process has exactly one visible unowned
//                               top-level window, captioned TITLE (the
//                               application title), and it owns the main
//                               window
//   taskbar_check minimize      the main window's Minimise (its system
//                               command): the main window is hidden, the
//                               application's window minimised
//   taskbar_check minimize-application
//                               the taskbar button's Minimise (the system
//                               command sent to the application's window):
//                               the same
//   taskbar_check restore       the taskbar button's Restore: both shown, the
//                               main window the foreground window
//   taskbar_check close         the taskbar button's Close
//   taskbar_check char CODE     posts the main window a character message
//                               (WM_CHAR) with the character CODE, as
//                               TranslateMessage leaves one behind a key
//                               press: with the scan code of the key that
//                               types it
// Prints one "PASS: ..." or "FAIL: ..." line per check; exits 1 if any failed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const wchar_t kCaption[] = L"Ostra Calculator    by Pellam";
const wchar_t kTitle[] = L"ostracalc";
int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
    if (!ok) ++failures;
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

struct Windows {
    DWORD process = 0;
    std::vector<HWND> all;
};

std::vector<HWND> TopLevelsOf(DWORD process) {
    Windows found{process, {}};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& f = *reinterpret_cast<Windows*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == f.process) f.all.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.all;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fputs("usage: taskbar_check windows | minimize | minimize-application | restore | close | char CODE\n",
                   stderr);
        return 2;
    }
    const std::string mode = argv[1];
    const HWND form = FindWindowW(nullptr, kCaption);
    Check(form != nullptr, "the main window is there");
    if (!form) return 1;
    DWORD process = 0;
    GetWindowThreadProcessId(form, &process);
    std::vector<HWND> unowned;
    for (HWND window : TopLevelsOf(process)) {
        if (IsWindowVisible(window) && !GetWindow(window, GW_OWNER)) unowned.push_back(window);
    }
    const HWND application = unowned.size() == 1 ? unowned.front() : nullptr;

    if (mode == "windows") {
        std::printf("visible unowned top-level windows: %zu\n", unowned.size());
        Check(application != nullptr, "exactly one visible unowned top-level window (the taskbar button's)");
        if (!application) return 1;
        Check(TextOf(application) == kTitle, "its text is the application title");
        Check(GetWindow(form, GW_OWNER) == application, "it owns the main window");
        // Its icons are read inside the program (the end-to-end test's
        // plugin): Wine draws no icon of another process.
    } else if (mode == "minimize" || mode == "minimize-application") {
        const bool fromButton = mode == "minimize-application";
        if (fromButton && !application) {
            Check(false, "the application's window is there");
            return 1;
        }
        // What Windows does in between shows on the screen: the window that
        // is minimised itself shrinks to the taskbar, and that must be the
        // application's window alone, not the main window first.
        SendMessageW(fromButton ? application : form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        const bool iconicAtOnce = IsIconic(form) != 0;
        Sleep(300);
        Check(!IsWindowVisible(form), "Minimise hides the main window");
        const bool iconic = application ? IsIconic(application) != 0 : false;
        // Hidden, the main window no longer counts: the application's window is the one left.
        Check(iconic, "and minimises the application's window to its taskbar button");
        Check(!iconicAtOnce && !IsIconic(form), "the main window is never minimised itself");
    } else if (mode == "restore") {
        HWND target = nullptr;
        for (HWND window : TopLevelsOf(process)) {
            if (IsWindowVisible(window) && !GetWindow(window, GW_OWNER) && window != form) target = window;
        }
        Check(target != nullptr, "the application's window is there");
        if (!target) return 1;
        SendMessageW(target, WM_SYSCOMMAND, SC_RESTORE, 0);
        Sleep(300);
        Check(IsWindowVisible(form) != 0, "Restore shows the main window");
        Check(!IsIconic(target), "and the application's window is no longer minimised");
        Check(GetForegroundWindow() == form, "the main window is the foreground window");
    } else if (mode == "char" && argc > 2) {
        const auto code = static_cast<WPARAM>(std::strtoul(argv[2], nullptr, 10));
        const UINT scanCode = MapVirtualKeyW(LOBYTE(VkKeyScanW(static_cast<WCHAR>(code))), MAPVK_VK_TO_VSC);
        Check(PostMessageW(form, WM_CHAR, code, LPARAM(scanCode << 16 | 1)) != 0, "a character message posted");
    } else if (mode == "close") {
        Check(application != nullptr, "the application's window is there");
        if (application) PostMessageW(application, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        std::fputs("unknown mode\n", stderr);
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
