"""What the calculator tells a screen reader over AT-SPI, read as one reads it.

In a session of session.sh: accessibility switched on as a screen reader
switches it on, the program started, real X keys typed. Checked: the roles
of the panels (groupings, "panel"; nothing below the window reported as a
window, "frame"), what the window asks to be said after each key, exactly
and in order (from Qt 6.8 announcements, before it notifications shown), the
focus at each Tab stop, and the error box (an alert holding its text).

    atspi_events.py OSTRACALC QT_VERSION
"""

import sys
import time

import desktop

try:
    import pyatspi
    from gi.repository import Gio, GLib
except ImportError as error:
    desktop.skip(f"{error}: python3-pyatspi is missing (tools/dev.sh installs it)")

program_path, qt_version = sys.argv[1], tuple(int(part) for part in sys.argv[2].split("."))
ANNOUNCES = qt_version >= (6, 8)

context = GLib.MainContext.default()


def pump():
    if not context.iteration(False):
        time.sleep(0.02)


def wait_for(condition, what):
    desktop.wait_for(condition, what, step=pump)


def enable_accessibility():
    """What a screen reader does when it starts: toolkits turn their AT-SPI side on."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)


spoken = []  # what the window asked to be said, in order
focused = []  # (role, name) of each object that took the focus


def on_event(event):
    try:
        if event.type.startswith("object:announcement"):
            spoken.append(str(event.any_data))
            print(f"announcement {event.any_data!r} from {event.source.name!r}, politeness {event.detail1}")
        elif event.type.startswith("object:state-changed:showing"):
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                spoken.append(event.source.name)
        elif event.type.startswith("object:state-changed:focused") and event.detail1:
            focused.append((event.source.getRole(), event.source.name))
    except Exception as error:  # an object gone before it was read
        print(f"note: {event.type}: {error}", flush=True)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "ostracalc":
            return app
    return None


def descendants(obj):
    for child in obj:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, predicate):
    return next((obj for obj in descendants(root) if predicate(obj)), None)


# Roles by value: at-spi2-core 2.56 names a push button "button".
PANEL, BUTTON = pyatspi.ROLE_PANEL, pyatspi.ROLE_PUSH_BUTTON


def check_roles(window):
    panels = [(child.getRole(), child.name) for child in window]
    if panels != [(PANEL, ""), (PANEL, ""), (PANEL, "Keypad"), (PANEL, "")]:
        desktop.fail(f"the window's panels are {[(child.getRoleName(), child.name) for child in window]}")
    frames = [obj.name for obj in descendants(window) if obj.getRole() == pyatspi.ROLE_FRAME]
    if frames:
        desktop.fail(f"reported as windows inside the window: {frames}")
    print(f"window: {window.getRoleName()} {window.name!r}; panels: {[c.getRoleName() for c in window]}", flush=True)


def keys(*presses, spoken_count=None):
    for key in presses:
        if isinstance(key, tuple):
            desktop.press_with(*key)
        else:
            desktop.press(key)
    if spoken_count is not None:
        wait_for(lambda: len(spoken) >= spoken_count, lambda: f"{spoken_count} things said after {presses}; said {spoken}")


def main():
    enable_accessibility()
    pyatspi.Registry.registerEventListener(on_event, "object:announcement", "object:state-changed:showing",
                                           "object:state-changed:focused")
    program = desktop.Program(program_path)
    try:
        program.wait_for_window()
        wait_for(application, "the program on the accessibility bus")
        app = application()
        wait_for(lambda: app.childCount > 0, "the window on the accessibility bus")
        window = app[0]
        wait_for(lambda: (PANEL, "Keypad") in focused, lambda: f"the focus on the keypad; focus went to {focused}")
        check_roles(window)

        keys("1", "2", "KP_Add", "3", "Return", spoken_count=4)
        keys(("Alt_L", "h"), spoken_count=6)

        # Division by zero: the box is an alert that holds its text, its OK button focused.
        keys("KP_Divide", "0", spoken_count=7)
        desktop.press("Return")
        wait_for(lambda: find(app, lambda o: o.getRole() == pyatspi.ROLE_ALERT), "the error box")
        box = find(app, lambda o: o.getRole() == pyatspi.ROLE_ALERT)
        texts = [o.name for o in descendants(box) if o.getRole() == pyatspi.ROLE_LABEL]
        if "Division by zero." not in texts:
            desktop.fail(f"the error box {box.name!r} shows {texts}")
        wait_for(lambda: focused and focused[-1] == (BUTTON, "OK"), lambda: f"the focus on OK; went to {focused}")
        print(f"error box: {box.getRoleName()} {box.name!r}, labels {texts}", flush=True)
        desktop.press("Return")
        wait_for(lambda: not find(app, lambda o: o.getRole() == pyatspi.ROLE_ALERT), "the error box to close")
        wait_for(lambda: focused[-1] == (PANEL, "Keypad"), lambda: f"the focus back on the keypad; went to {focused}")

        # Tab stops: each control takes the focus under its name and role.
        before = len(focused)
        keys("Tab", "Tab", ("Shift_L", "Tab"))
        wait_for(lambda: len(focused) >= before + 3, lambda: f"three Tab stops; focus went to {focused[before:]}")
        stops = focused[before:]
        if stops != [(BUTTON, "1"), (BUTTON, "2"), (BUTTON, "1")]:
            desktop.fail(f"Tab, Tab, Shift+Tab went to {stops}")

        # Clear, from a button: the text is said, and the focus goes back to the keypad.
        keys("Escape", spoken_count=8)
        wait_for(lambda: focused[-1] == (PANEL, "Keypad"), lambda: f"the focus back on the keypad; went to {focused}")
    finally:
        program.end()

    expected = ["00001", "00012", "00003", "00015", "Hex", "15", "0", "0"]
    print(f"said ({'announcements' if ANNOUNCES else 'notifications'}): {spoken}", flush=True)
    print(f"focus: {focused}", flush=True)
    if spoken != expected:
        desktop.fail(f"said {spoken}, not {expected}")
    print("PASS", flush=True)


main()
