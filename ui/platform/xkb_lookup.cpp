#include "xkb_lookup.h"

#include <xkbcommon/xkbcommon.h>

#include <bitset>
#include <cstring>
#include <optional>

namespace ostracalc::xkb {
namespace {

constexpr bool IsDigit(xkb_keysym_t sym) { return sym >= '0' && sym <= '9'; }

// What the US layout types unshifted on the key of this name. Names are xkb's
// for places on the keyboard (AE01 is the fourth row's first key, "1" on US),
// the same whichever numbers the keycodes have.
quint32 UsKeysymAt(const char* name) {
    if (!name) return 0;
    if (std::strcmp(name, "TLDE") == 0) return '`';
    if (std::strcmp(name, "BKSL") == 0) return '\\';
    struct Row {
        const char* prefix;
        const char* keys;
    };
    static constexpr Row kRows[] = {
        {"AE", "1234567890-="}, {"AD", "qwertyuiop[]"}, {"AC", "asdfghjkl;'"}, {"AB", "zxcvbnm,./"}};
    if (std::strlen(name) != 4 || name[2] < '0' || name[2] > '9' || name[3] < '0' || name[3] > '9') return 0;
    const int column = (name[2] - '0') * 10 + (name[3] - '0');
    for (const Row& row : kRows) {
        if (std::strncmp(name, row.prefix, 2) != 0) continue;
        const int count = int(std::strlen(row.keys));
        return column >= 1 && column <= count ? quint32(quint8(row.keys[column - 1])) : 0;
    }
    return 0;
}

quint32 Level(xkb_keymap* keymap, quint32 keycode, xkb_layout_index_t layout, xkb_level_index_t level) {
    const xkb_keysym_t* syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, level, &syms);
    return count > 0 ? syms[0] : 0;
}

// The digit the layout puts on the key at any level; of several, the one the
// US layout has there (Czech-Russian has 4 and 7 on the 7 key).
quint32 DigitOn(xkb_keymap* keymap, quint32 keycode, xkb_layout_index_t layout, quint32 usKeysym) {
    quint32 first = 0;
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, keycode, layout);
    for (xkb_level_index_t level = 0; level < levels; ++level) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, level, &syms);
        for (int i = 0; i < count; ++i) {
            if (!IsDigit(syms[i])) continue;
            if (syms[i] == usKeysym) return syms[i];
            if (first == 0) first = syms[i];
        }
    }
    return first;
}

// A layout is Latin when it types most of the letters a to z unshifted.
// Those made for other scripts type none, or one; Latin ones 18 or more
// (Hausa, which has no Q, V or X, 21).
bool IsLatin(xkb_keymap* keymap, xkb_layout_index_t layout) {
    std::bitset<26> letters;
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap); keycode <= last; ++keycode) {
        if (layout >= xkb_keymap_num_layouts_for_key(keymap, keycode)) continue;
        const quint32 sym = Level(keymap, keycode, layout, 0);
        if (sym >= 'a' && sym <= 'z') letters.set(sym - 'a');
    }
    return letters.count() >= 13;
}

std::optional<xkb_layout_index_t> FirstLatinLayout(xkb_keymap* keymap, xkb_layout_index_t active) {
    if (IsLatin(keymap, active)) return active;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts(keymap);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        if (layout != active && IsLatin(keymap, layout)) return layout;
    }
    return std::nullopt;
}

}  // namespace

platform::KeymapKey KeymapKeysyms(xkb_keymap* keymap, quint32 keycode, quint32 layout) {
    platform::KeymapKey key;
    if (!keymap) return key;
    // Even a key the map leaves empty has its place (Braille layouts use a
    // few keys of the main block and leave the others).
    key.usKeysym = UsKeysymAt(xkb_keymap_key_get_name(keymap, keycode));
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
    if (layouts == 0) return key;
    // A key with fewer layouts than the map takes the event's layout modulo
    // its own count (xkb's default for keys that are the same in every layout).
    const xkb_layout_index_t active = layout % layouts;
    key.keysyms[0] = Level(keymap, keycode, active, 0);
    key.keysyms[1] = Level(keymap, keycode, active, 1);
    key.digits[0] = DigitOn(keymap, keycode, active, key.usKeysym);
    if (const std::optional<xkb_layout_index_t> latin =
            FirstLatinLayout(keymap, layout % xkb_keymap_num_layouts(keymap))) {
        const xkb_layout_index_t own = *latin % layouts;
        key.keysyms[2] = Level(keymap, keycode, own, 0);
        key.keysyms[3] = Level(keymap, keycode, own, 1);
        key.digits[1] = DigitOn(keymap, keycode, own, key.usKeysym);
    }
    return key;
}

quint32 LayoutTyping(xkb_keymap* keymap, quint32 keycode, quint32 keysym) {
    if (!keymap || keysym == 0) return 0;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, keycode, layout);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, level, &syms);
            for (int i = 0; i < count; ++i) {
                if (syms[i] == keysym) return layout;
            }
        }
    }
    return 0;
}

}  // namespace ostracalc::xkb
