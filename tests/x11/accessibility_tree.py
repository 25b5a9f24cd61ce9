"""Prints the accessibility tree of the running program as a screen reader
sees it over AT-SPI, and checks it: every button and text box is announced
by a name; the key and the figure are images named by their words, met
before the captions and the weight beside them, and the figure's words are
the figure on screen (read back from the pixels) and fit the weight. Then it
uses the form as a screen reader's user does (the buttons' actions) and
listens: after 入力 and 次 one announcement each, with what changed, and the
focus stays where it was; the figure's new name is told by an event (a
reader keeps names); and a moment after an announcement, the window read
from the top no longer holds its words. Exit status 1 with the reasons when
something is wrong.

    /usr/bin/python3 accessibility_tree.py WINDOW_ID
"""
import os
import subprocess
import sys
import tempfile
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pixels"))
import figure_rule  # noqa: E402

FULL_WIDTH_DIGITS = "０１２３４５６７８９"


def find_application(name):
    for _ in range(100):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name and app.get_child_count() > 0:
                return app
        time.sleep(0.1)
    return None


def nodes(node, depth=0):
    yield depth, node
    for i in range(node.get_child_count()):
        yield from nodes(node.get_child_at_index(i), depth + 1)


def text_of(node):
    if "Text" not in node.get_interfaces():
        return ""
    return Atspi.Text.get_text(node, 0, -1)


def pump(seconds):
    """Lets the events that arrived in the meantime reach the listeners."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def figure_on_screen(window):
    """The footprint and layers of the figure in a screenshot, polled until
    one of the drawing rule's figures is whole on screen."""
    with tempfile.TemporaryDirectory() as work:
        shot = os.path.join(work, "shot.png")
        for _ in range(50):
            subprocess.run(["import", "-window", window, shot], check=False,
                           stderr=subprocess.DEVNULL)
            found = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "check_figure.py"),
                                    shot, "1"], capture_output=True, text=True, check=False)
            if found.returncode == 0:
                footprint, layers = found.stdout.split()
                return int(footprint), int(layers)
            time.sleep(0.2)
    return None


def figure_words(footprint, layers):
    wide, deep = figure_rule.FOOTPRINTS[footprint][:2]
    return f"横に{wide}個、奥に{deep}個並んだ立方体が{layers}段に積まれています"


class Form:
    """The running form as a screen reader's user meets it."""

    def __init__(self, app):
        self.app = app

    def tree(self):
        return [(depth, n, n.get_role(), n.get_role_name(), n.get_name(), text_of(n))
                for depth, n in nodes(self.app)]

    def find(self, role, name):
        for _, node, r, _, n, _ in self.tree():
            if r == role and n == name:
                return node
        return None

    def press(self, name):
        button = self.find(Atspi.Role.PUSH_BUTTON, name)
        for i in range(button.get_n_actions()):
            with warnings.catch_warnings():  # its newer name is not in every release
                warnings.simplefilter("ignore", DeprecationWarning)
                action = button.get_action_name(i)
            if action == "Press":
                button.do_action(i)
                return
        raise AssertionError(f"{name} cannot be pressed")

    def text(self, name):
        return text_of(self.find(Atspi.Role.TEXT, name))

    def focused(self):
        return [n for _, n, _, _, name, _ in self.tree()
                if n.get_state_set().contains(Atspi.StateType.FOCUSED)]


def check_tree(form, problems):
    tree = form.tree()
    for depth, _, _, role_name, name, text in tree:
        print(f"{'  ' * depth}{role_name}: {name!r} {text!r}")

    button, text_box, filler = Atspi.Role.PUSH_BUTTON, Atspi.Role.TEXT, Atspi.Role.FILLER
    # Roles are compared as AT-SPI's role values: releases spell the same
    # role differently ("push button", later "button").
    roles = [role for _, _, role, _, _, _ in tree]
    if roles.count(button) != 15:
        problems.append(f"{roles.count(button)} buttons, expected 15")
    if roles.count(text_box) != 25:
        problems.append(f"{roles.count(text_box)} text boxes, expected 25")
    for _, _, role, role_name, name, _ in tree:
        if role in (button, text_box) and not name:
            problems.append(f"a {role_name} without a name")
    named = {(role, name): text for _, _, role, _, name, text in tree}
    expected = {
        (filler, "密度の練習問題"): "",
        (button, "終了"): "",
        (button, "入力"): "",
        (button, "次の問題"): "",
        (button, "７のキー"): "",
        (button, "小数点のキー"): "",
        (text_box, "得点"): "0",
        (text_box, "第10問の番号"): "10",
        (text_box, "答えの入力欄"): "",
    }
    for (role, name), text in expected.items():
        if (role, name) not in named:
            problems.append(f"no {Atspi.role_get_name(role)} named {name}")
        elif named[(role, name)] != text:
            problems.append(f"{name} reads {named[(role, name)]!r}, expected {text!r}")


def check_drawing(form, window, question, problems):
    """The key and the figure as images: read in order, named by what is on
    screen, where they are drawn. Returns the density the figure and the
    weight give, or None."""
    on_screen = figure_on_screen(window)
    if on_screen is None:
        problems.append(f"question {question}: no figure of the rule on screen")
        return None
    words = figure_words(*on_screen)
    order = [(role, name) for _, _, role, _, name, _ in form.tree()]
    image, label = Atspi.Role.IMAGE, Atspi.Role.LABEL
    reading = [(image, "1立方cmの立方体"), (label, "を1立方cmの直方体とします"),
               (image, words), (label, "この物体の重さは"),
               (Atspi.Role.TEXT, "この物体の重さ（g重）")]
    try:
        at = [order.index(item) for item in reading]
    except ValueError as missing:
        problems.append(f"question {question}: {missing} (the figure on screen is {words})")
        return None
    if at != sorted(at) or at[1] != at[0] + 1 or at[3] != at[2] + 1:
        problems.append(f"question {question}: read in the order {at}, not key, caption, "
                        "figure, the weight's sentence")
    # Where a screen reader finds them, from the window's top left.
    window_at = form.find(Atspi.Role.FILLER, "密度の練習問題").get_extents(Atspi.CoordType.SCREEN)
    for name, area in (("1立方cmの立方体", (15, 75, 66, 36)), (words, (55, 146, 311, 195))):
        extents = form.find(image, name).get_extents(Atspi.CoordType.SCREEN)
        found = (extents.x - window_at.x, extents.y - window_at.y, extents.width, extents.height)
        if found != area:
            problems.append(f"question {question}: {name} at {found}, expected {area}")
    # The words carry what the weight is made of: a whole density 1..28.
    weight = int(form.text("この物体の重さ（g重）"))
    wide, deep = figure_rule.FOOTPRINTS[on_screen[0]][:2]
    cubes = wide * deep * on_screen[1]
    if weight % cubes != 0 or not 1 <= weight // cubes <= 28:
        problems.append(f"question {question}: weight {weight} is not {cubes} cubes "
                        "of a density 1..28")
        return None
    return weight // cubes, words, weight


class Announcements:
    """Listens as a screen reader does for what the program announces: an
    announcement event where its Qt has one, or else a notification shown,
    read by its text; for any change of focus; and for the names images are
    given."""

    def __init__(self):
        self.heard = []
        self.focus_changes = []
        self.image_names = []
        self.listener = Atspi.EventListener.new(self.on_event)
        for event in ("object:announcement", "object:state-changed:showing",
                      "object:state-changed:focused", "object:property-change:accessible-name"):
            self.listener.register(event)

    def on_event(self, event):
        if event.type.startswith("object:state-changed:focused"):
            self.focus_changes.append(event.source.get_name())
        elif event.type.startswith("object:property-change:accessible-name"):
            if event.source.get_role() == Atspi.Role.IMAGE:
                self.image_names.append(event.source.get_name())
        elif event.type.startswith("object:announcement"):
            self.heard.append(("announcement", event.detail1, event.any_data))
        elif event.source.get_role() == Atspi.Role.NOTIFICATION:
            texts = [event.source.get_child_at_index(i).get_name()
                     for i in range(event.source.get_child_count())]
            self.heard.append(("notification", event.detail1, " ".join(texts)))

    def after(self, action, expected, problems):
        """Does the action and listens: until something is heard (10 s at
        most on a busy machine), then a moment more for anything heard
        twice."""
        self.heard.clear()
        action()
        for _ in range(100):
            if self.heard:
                break
            pump(0.1)
        pump(1.0)
        for kind, detail, text in self.heard:
            print(f"heard: {kind} {detail} {text!r}")
        said = [text for _, _, text in self.heard]
        if said != [expected]:
            problems.append(f"announced {said}, expected [{expected!r}] once")
        for kind, detail, _ in self.heard:
            # An announcement is polite (ATSPI_LIVE_POLITE); a notification
            # is shown, never hidden.
            if detail != 1:
                problems.append(f"{kind} with detail {detail}")


def check_no_stale_words(form, said, problems):
    """A moment after they were said, the words are nowhere in the window
    read from the top."""
    for _ in range(100):
        stale = [(role_name, name) for _, _, _, role_name, name, _ in form.tree() if name == said]
        if not stale:
            return
        pump(0.1)
    problems.append(f"still read after it was said: {stale}")


def main():
    window = sys.argv[1]
    app = find_application("density-drill")
    if app is None:
        print("the program does not show on the accessibility bus")
        return 1
    # Listening from the start: the program learns of the listeners over
    # the bus while the tree is read.
    listening = Announcements()
    form = Form(app)
    problems = []
    check_tree(form, problems)
    first = check_drawing(form, window, 1, problems)
    if first is None:
        print("\n".join(f"PROBLEM: {p}" for p in problems))
        return 1
    density = first[0]
    focused = form.focused()
    # A wrong answer (nothing entered), then the right one.
    listening.after(lambda: form.press("入力"), f"×。正解は {density}。得点0点", problems)
    if form.text("第1問の正誤") != "×":
        problems.append(f"the mark reads {form.text('第1問の正誤')!r}")
    listening.heard.clear()
    # Qt presses a button for a screen reader by an animated click, which a
    # second press of the same key within its 100 ms would restart instead
    # of repeating (a density of 22): each key is let go before the next.
    for digit in str(density):
        form.press(f"{FULL_WIDTH_DIGITS[int(digit)]}のキー")
        pump(0.3)
    pump(0.7)
    if listening.heard:
        problems.append(f"the keys announced {listening.heard}")
    listening.after(lambda: form.press("入力"), "○。得点10点", problems)
    listening.image_names.clear()
    listening.after(lambda: form.press("次の問題"), None, [])
    second = check_drawing(form, window, 2, problems)
    if second is not None:
        said = [text for _, _, text in listening.heard]
        expected = f"第2問。{second[1]}。この物体の重さは{second[2]}g重です"
        if said != [expected]:
            problems.append(f"次 announced {said}, expected [{expected!r}] once")
        if listening.image_names != [second[1]]:
            problems.append(f"the figure was renamed by events {listening.image_names}, "
                            f"expected [{second[1]!r}]")
        check_no_stale_words(form, expected, problems)
    if listening.focus_changes or form.focused() != focused:
        problems.append(f"the focus moved: {listening.focus_changes}")
    for p in problems:
        print("PROBLEM:", p)
    return 1 if problems else 0


sys.exit(main())
