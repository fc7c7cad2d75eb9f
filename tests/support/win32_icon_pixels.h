#pragma once

// An icon's picture, for comparing icons by what they show (handles of the
// same picture differ between loads).

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace ostracalc::test {

// The icon drawn at 32 x 32 pixels on black and on white, each pixel 0xRRGGBB:
// equal for two icons exactly when their colours and their transparency are.
inline std::vector<unsigned> IconPixels(HICON icon) {
    std::vector<unsigned> pixels;
    if (!icon) return pixels;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 32;
    info.bmiHeader.biHeight = -32;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    for (int background : {BLACK_BRUSH, WHITE_BRUSH}) {
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, 32, 32};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(background)));
        DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
        GdiFlush();
        const auto* p = static_cast<const unsigned*>(bits);
        std::transform(p, p + 32 * 32, std::back_inserter(pixels), [](unsigned pixel) { return pixel & 0xffffff; });
        SelectObject(dc, old);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// How many of the 1024 pixels differ between two such pictures (on either
// background, as IconPixels gives them); -1 when either is missing.
inline int PixelsDiffering(const std::vector<unsigned>& a, const std::vector<unsigned>& b) {
    constexpr std::size_t kPixels = 32 * 32;
    if (a.size() != 2 * kPixels || b.size() != 2 * kPixels) return -1;
    int differing = 0;
    for (std::size_t p = 0; p < kPixels; ++p) {
        if (a[p] != b[p] || a[kPixels + p] != b[kPixels + p]) ++differing;
    }
    return differing;
}

}  // namespace ostracalc::test
