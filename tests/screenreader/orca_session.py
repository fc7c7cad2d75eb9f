"""What Orca says while a user works the calculator with the keyboard.

In a session of session.sh, Debian's Orca with its debug output (the
"SPEECH OUTPUT" lines), no sound, and the program; real X keys, each one
sent once Orca has said what it brings. Every line Orca speaks is printed.

    orca_session.py OSTRACALC QT_VERSION laptop|desktop

laptop: Orca's laptop layout (Orca key Caps Lock), where the keypad is the
calculator's: typing, a result, Alt+H, the error box, Tab through every
control and back, Shift+Tab and the arrows. desktop: Orca's default layout,
whose keypad operators are Orca's own commands (keypad + reads the window);
digits, Clear, Alt+H and Tab work as in the laptop layout.

Checked in both: the lines a user needs, each said once (the display line's
text after each key, "Hex" after Alt+H, the box's text, each control's name
at its Tab stop), and no "frame" anywhere. How a line is worded depends on
the versions: before Qt 6.8 the window's own lines are notifications, which
Orca 43 says as "notification 00015."; from Qt 6.8 they are announcements,
which Orca 48 says as their text. The role words at Tab stops are checked as
Orca 43 and 48 word them ("1 push button.", "1 button."), only the names on
another Orca; the box's "alert ostracalc." on both, its "OK push button."
on Orca 43 (Orca 48 does not say it). Orca 43 says the keypad keys it lets
through ("plus"), Orca 48 does not.
"""

import os
import re
import sys

import desktop
import orca

program_path, qt_version, layout = sys.argv[1], tuple(int(p) for p in sys.argv[2].split(".")), sys.argv[3]
ANNOUNCES = qt_version >= (6, 8)


def said(text):
    """A line the window asks to be said: the display line's text or a selection."""
    if ANNOUNCES:
        return rf"^{re.escape(text)}\.?$"
    return rf"^notification {re.escape(text)}\.$"


# How Orca 43 and 48 say a control at its Tab stop, after its name (Orca 43
# says a radio item's role on a line of its own).
ROLE_WORDS = {
    "button": {43: "push button", 48: "button"},
    "radio": {43: "", 48: "selected radio button"},
    "line": {43: "read only text", 48: "read only text"},
}


class Session:
    def __init__(self, orca_version):
        self.orca = orca_version[0]
        self.orca43 = self.orca == 43
        self.steps = []  # (what, patterns, first line index, end index)

    def at_stop(self, name, role):
        """A Tab stop: the control's name, with its role as Orca 43 or 48 says it."""
        words = ROLE_WORDS[role].get(self.orca)
        if words is None:  # another Orca: its name only
            return rf"^{re.escape(name)}\b"
        if not words:
            return rf"^{re.escape(name)}\.?$"
        return rf"^{re.escape(name)} {words}\.?$"


def layout_settings():
    """Orca's user customizations, read at its start: the laptop layout, if asked for."""
    if layout != "laptop":
        return
    folder = os.path.join(os.environ["XDG_DATA_HOME"], "orca")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "orca-customizations.py"), "w") as customizations:
        customizations.write("import orca.settings as settings\n"
                             "settings.keyboardLayout = settings.GENERAL_KEYBOARD_LAYOUT_LAPTOP\n"
                             "settings.orcaModifierKeys = settings.LAPTOP_MODIFIER_KEYS\n")
    # Orca 49 and later read their settings from GSettings only, here from
    # the session's own key file (orca.py starts Orca on that backend), under
    # the default profile.
    folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "glib-2.0", "settings")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "keyfile"), "w") as keyfile:
        keyfile.write("[org/gnome/orca/default/keybindings]\nkeyboard-layout='laptop'\n")


def script(s):
    """(what, keys, lines expected) for the layout; a key is "1" or (modifier, key), a line
    a pattern said once, or, after "!", never."""
    button = "button"
    digits = "1 2 3 4 5 6 7 8 9 0 A B C D E F".split()
    operators = ["Rotate right", "Rotate left", "And", "Or", "Exclusive or", "Equals", "Plus", "Minus", "Multiply",
                 "Divide", "Remainder"]
    steps = [
        ("1", ["1"], [said("00001")]),
        ("2", ["2"], [said("00012")]),
    ]
    if layout == "laptop":
        steps += [
            # Orca 43 says the key ("plus"); Orca 48 says nothing for it.
            ("keypad +", ["KP_Add"], [r"^plus$"] if s.orca43 else []),
            ("3", ["3"], [said("00003")]),
            ("= (Return): the result", ["Return"], [said("00015")]),
            ("Alt+H", [("Alt_L", "h")], [said("Hex"), said("15")]),
            # 0 / 0 with no 0 typed: a digit's echo "0" would be the same line as the text "0".
            ("Escape: Clear", ["Escape"], [said("0")]),
            ("keypad /", ["KP_Divide"], [r"^slash$"] if s.orca43 else []),
            ("keypad Enter: 0 / 0, the error box", ["KP_Enter"],
             ([r"^alert ostracalc\.$"] if s.orca in (43, 48) else []) + [r"Division by zero"] +
             ([r"^OK push button\.$"] if s.orca43 else [])),
            ("Return closes the box", ["Return"], [r"^Keypad\b"]),
            ("Escape: Clear, the division no longer pending", ["Escape"], [said("0")]),
        ]
        stops = [(d, button) for d in digits] + [(o, button) for o in operators]
        stops += [("Word", "radio"), ("Hex", "radio"), ("Display", "line"), ("Clear", button),
                  ("Backspace", button), ("1", button)]
        steps += [(f"Tab to {name}", ["Tab"], [s.at_stop(name, role)]) for name, role in stops]
        # The display line says its text too. With the focus there, Orca 43
        # reads out the line's change after "=" itself, and the window (Qt
        # 6.4) does not say it again; Orca 48 does not, and the window (Qt
        # 6.8) says it. A switch the window says, and the text.
        display_stop = next(i for i, step in enumerate(steps) if step[0] == "Tab to Display") + 1
        steps[display_stop - 1][2].append(r"^0$" if s.orca43 else r"\b0\b")
        steps[display_stop:display_stop] = [
            ("= (Return) on the display line", ["Return"], [r"^0\.?$"] + ([] if ANNOUNCES else ["!" + said("0")])),
            ("Alt+D on the display line", [("Alt_L", "d")], [said("Dec"), said("0")]),
        ]
        steps += [
            ("Shift+Tab", [("Shift_L", "Tab")], [s.at_stop("Backspace", button)]),
            ("Tab", ["Tab"], [s.at_stop("1", button)]),
            ("Right", ["Right"], [s.at_stop("2", button)]),
            ("Down", ["Down"], [s.at_stop("3", button)]),
            ("Left", ["Left"], [s.at_stop("2", button)]),
        ]
    else:
        steps += [
            # Orca's "speak entire document", which reads the focused keypad on
            # Orca 43. Whether the calculator gets the key as well is left
            # open: Qt 6.4 waits 100 ms for Orca to take a key, then hands it
            # on anyway, which a loaded machine sometimes makes it do. Clear
            # makes the rest the same either way.
            ("keypad + is Orca's", ["KP_Add"], [r"^Keypad\b"] if s.orca43 else []),
            ("Escape: Clear", ["Escape"], [said("0")]),
            ("Alt+H", [("Alt_L", "h")], [said("Hex"), said("0")]),
            ("Tab", ["Tab"], [s.at_stop("1", button)]),
            ("Tab", ["Tab"], [s.at_stop("2", button)]),
            ("Shift+Tab", [("Shift_L", "Tab")], [s.at_stop("1", button)]),
        ]
    return steps


def main():
    layout_settings()
    reader = orca.Orca(os.path.join(os.environ["SESSION_WORK"], "orca-debug.txt"))
    print(f"Orca {'.'.join(map(str, reader.version))}, Qt {'.'.join(map(str, qt_version))}, {layout} layout",
          flush=True)
    session = Session(reader.version)
    program = None
    failure = None
    try:
        reader.wait_until_said(r"^Screen reader on\.$", 0, "that it is on")
        start = len(reader.said())
        program = desktop.Program(program_path)
        program.wait_for_window()
        reader.wait_until_said(r"^Keypad\b", start, "the keypad, which has the focus")
        session.steps.append(("start", [r"^Ostra Calculator\b", r"^Keypad\b"], start, None))
        for what, keys, patterns in script(session):
            first = len(reader.said())
            if session.steps[-1][3] is None:
                session.steps[-1] = session.steps[-1][:3] + (first,)
            for key in keys:
                if isinstance(key, tuple):
                    desktop.press_with(*key)
                else:
                    desktop.press(key)
            for pattern in patterns:
                if not pattern.startswith("!"):
                    reader.wait_until_said(pattern, first, what)
            session.steps.append((what, patterns, first, None))
    except SystemExit as exit:
        failure = exit
    finally:
        if program:
            program.end()
        reader.quit()

    lines = reader.said()
    print("Spoken:", flush=True)
    for line in lines:
        print(f"  SPEECH OUTPUT: '{line}'")
    if failure:
        raise failure

    problems = []
    for index, (what, patterns, first, end) in enumerate(session.steps):
        step_lines = lines[first:end]
        for pattern in patterns:
            matches = [line for line in step_lines if re.search(pattern.lstrip("!"), line)]
            if len(matches) != (0 if pattern.startswith("!") else 1):
                problems.append(f"{what}: /{pattern}/ said {len(matches)} times in {step_lines}")
    framed = [line for line in lines if re.search(r"\bframe\b", line)]
    if framed:
        problems.append(f"said as a window: {framed}")
    if problems:
        desktop.fail("\n  ".join(problems))
    print("PASS", flush=True)


main()
