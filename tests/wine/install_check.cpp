// What Windows itself reads of an installed program, asked with Win32 calls
// (under Wine, for the installer test and the version check):
//   install_check version EXE     the version resource as GetFileVersionInfo
//                                 reads it: "fixed FILE PRODUCT OS TYPE" (the
//                                 numeric block), then "string NAME=VALUE"
//                                 for each of the usual string values present
//   install_check shortcut LNK    the shell link as the Start menu reads it:
//                                 "target PATH", "workdir PATH", "arguments ARGS",
//                                 "icon PATH,INDEX"
//   install_check icon PATH,INDEX "mainicon" if the icon Explorer shows for
//                                 that location (ExtractIconEx) is the picture
//                                 of the file's MAINICON resource, "other" if
//                                 not, "none" if there is no such icon
//   install_check box             waits up to 30 s for a message box of
//                                 another program, prints "box CAPTION|TEXT"
//   install_check press TITLE ID [TEXT]
//                                 clicks the button with control ID in the
//                                 visible dialog whose caption begins with
//                                 TITLE, once it is enabled and, if TEXT is
//                                 given, reads TEXT without its "&" (waiting
//                                 up to 30 s; a message box has IDRETRY 4,
//                                 IDCANCEL 2; an NSIS page its Next, Install
//                                 or Finish button 1)
// Exits with 1 when what it was asked about is not there.
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "win32_icon_pixels.h"

namespace {

using ostracalc::test::IconPixels;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring Wide(const char* text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
    out.resize(size > 0 ? size - 1 : 0);
    return out;
}

std::string Quad(DWORD high, DWORD low) {
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(HIWORD(high)), unsigned(LOWORD(high)),
                  unsigned(HIWORD(low)), unsigned(LOWORD(low)));
    return text;
}

int Version(const std::wstring& file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) {
        std::puts("no version resource");
        return 1;
    }
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return 1;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed) return 1;
    std::printf("fixed %s %s 0x%lx %lu\n", Quad(fixed->dwFileVersionMS, fixed->dwFileVersionLS).c_str(),
                Quad(fixed->dwProductVersionMS, fixed->dwProductVersionLS).c_str(), fixed->dwFileOS, fixed->dwFileType);
    // The string table of the first translation the resource lists.
    struct Translation {
        WORD language;
        WORD codePage;
    }* translations = nullptr;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation)) {
        std::puts("no translation");
        return 1;
    }
    std::printf("translation %04x %u\n", translations[0].language, translations[0].codePage);
    for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
                                L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
        wchar_t path[128];
        std::swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations[0].language, translations[0].codePage,
                      name);
        wchar_t* value = nullptr;
        if (VerQueryValueW(data.data(), path, reinterpret_cast<void**>(&value), &length) && value)
            std::printf("string %s=%s\n", Utf8(name).c_str(), Utf8(value).c_str());
    }
    return 0;
}

int Shortcut(const std::wstring& file) {
    CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        std::puts("no shell link object");
        return 1;
    }
    IPersistFile* persist = nullptr;
    int status = 1;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
        SUCCEEDED(persist->Load(file.c_str(), STGM_READ))) {
        wchar_t text[MAX_PATH * 2] = {};
        int index = 0;
        link->GetPath(text, MAX_PATH * 2, nullptr, 0);
        std::printf("target %s\n", Utf8(text).c_str());
        text[0] = 0;
        link->GetWorkingDirectory(text, MAX_PATH * 2);
        std::printf("workdir %s\n", Utf8(text).c_str());
        text[0] = 0;
        link->GetArguments(text, MAX_PATH * 2);
        std::printf("arguments %s\n", Utf8(text).c_str());
        text[0] = 0;
        link->GetIconLocation(text, MAX_PATH * 2, &index);
        std::printf("icon %s,%d\n", Utf8(text).c_str(), index);
        status = 0;
    } else {
        std::puts("cannot load the shortcut");
    }
    if (persist) persist->Release();
    link->Release();
    return status;
}

int Icon(const std::wstring& location) {
    const auto comma = location.rfind(L',');
    const std::wstring file = location.substr(0, comma);
    const int index = comma == std::wstring::npos ? 0 : _wtoi(location.c_str() + comma + 1);
    HICON shown = nullptr;
    if (ExtractIconExW(file.c_str(), index, &shown, nullptr, 1) == 0 || !shown) {
        std::puts("none");
        return 1;
    }
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    HICON main = module ? static_cast<HICON>(LoadImageW(module, L"MAINICON", IMAGE_ICON, 32, 32, 0)) : nullptr;
    const bool same = main && IconPixels(shown) == IconPixels(main);
    std::puts(same ? "mainicon" : "other");
    if (main) DestroyIcon(main);
    if (module) FreeLibrary(module);
    DestroyIcon(shown);
    return same ? 0 : 1;
}

// The visible message box ("#32770" with a text static 0xFFFF) of any other
// process.
HWND FindMessageBox() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (!IsWindowVisible(window) || std::wcscmp(name, L"#32770") != 0 || !GetDlgItem(window, 0xFFFF))
                return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

int Box() {
    for (int i = 0; i < 300; ++i) {
        if (HWND box = FindMessageBox()) {
            std::wstring text = TextOf(GetDlgItem(box, 0xFFFF));
            for (auto& c : text)
                if (c == L'\r' || c == L'\n') c = L' ';
            std::printf("box %s|%s\n", Utf8(TextOf(box)).c_str(), Utf8(text).c_str());
            return 0;
        }
        Sleep(100);
    }
    std::puts("no message box");
    return 1;
}

// The enabled button ID, reading TEXT unless it is empty, of a visible dialog
// whose caption begins with TITLE.
HWND FindButton(const std::wstring& title, int id, const std::wstring& text) {
    struct Search {
        const std::wstring& title;
        int id;
        const std::wstring& text;
        HWND found;
    } search{title, id, text, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (!IsWindowVisible(window) || std::wcscmp(name, L"#32770") != 0 || TextOf(window).rfind(s.title, 0) != 0)
                return TRUE;
            HWND button = GetDlgItem(window, s.id);
            if (!button || !IsWindowVisible(button) || !IsWindowEnabled(button)) return TRUE;
            std::wstring caption = TextOf(button);
            std::erase(caption, L'&');
            if (!s.text.empty() && caption != s.text) return TRUE;
            s.found = button;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int Press(const std::wstring& title, int id, const std::wstring& text) {
    for (int i = 0; i < 300; ++i) {
        if (HWND button = FindButton(title, id, text)) {
            HWND dialog = GetParent(button);
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
            std::printf("pressed %d in \"%s\"\n", id, Utf8(TextOf(dialog)).c_str());
            return 0;
        }
        Sleep(100);
    }
    std::printf("no enabled button %d in a dialog captioned %s...\n", id, Utf8(title).c_str());
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "version" && argc == 3) return Version(Wide(argv[2]));
    if (mode == "shortcut" && argc == 3) return Shortcut(Wide(argv[2]));
    if (mode == "icon" && argc == 3) return Icon(Wide(argv[2]));
    if (mode == "box" && argc == 2) return Box();
    if (mode == "press" && (argc == 4 || argc == 5))
        return Press(Wide(argv[2]), std::atoi(argv[3]), argc == 5 ? Wide(argv[4]) : std::wstring());
    std::fputs("usage: install_check version EXE | shortcut LNK | icon PATH,INDEX | box | press TITLE ID [TEXT]\n",
               stderr);
    return 2;
}
