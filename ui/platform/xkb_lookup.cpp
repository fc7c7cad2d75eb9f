#include "xkb_lookup.h"

#include <xkbcommon/xkbcommon.h>

namespace ostracalc::xkb {

std::array<quint32, 4> KeymapKeysyms(xkb_keymap* keymap, quint32 keycode, quint32 layout) {
    if (!keymap) return {};
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
    const auto symbol = [&](xkb_layout_index_t l, xkb_level_index_t level) -> quint32 {
        if (layouts == 0) return 0;
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, l % layouts, level, &syms);
        return count > 0 ? syms[0] : 0;
    };
    return {symbol(layout, 0), symbol(layout, 1), symbol(0, 0), symbol(0, 1)};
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
