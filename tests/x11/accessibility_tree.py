"""Prints the accessibility tree of the running program as a screen reader
sees it over AT-SPI, and checks that every button and text box is announced
by a name. Exit status 1 with the reason when something is missing."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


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


def main():
    app = find_application("density-drill")
    if app is None:
        print("the program does not show on the accessibility bus")
        return 1
    # Roles are compared as AT-SPI's role values: releases spell the same
    # role differently ("push button", later "button").
    tree = [(depth, n.get_role(), n.get_role_name(), n.get_name(), text_of(n))
            for depth, n in nodes(app)]
    for depth, _, role_name, name, text in tree:
        print(f"{'  ' * depth}{role_name}: {name!r} {text!r}")

    button, text_box, filler = Atspi.Role.PUSH_BUTTON, Atspi.Role.TEXT, Atspi.Role.FILLER
    problems = []
    roles = [role for _, role, _, _, _ in tree]
    if roles.count(button) != 15:
        problems.append(f"{roles.count(button)} buttons, expected 15")
    if roles.count(text_box) != 25:
        problems.append(f"{roles.count(text_box)} text boxes, expected 25")
    for _, role, role_name, name, _ in tree:
        if role in (button, text_box) and not name:
            problems.append(f"a {role_name} without a name")
    named = {(role, name): text for _, role, _, name, text in tree}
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
    for p in problems:
        print("PROBLEM:", p)
    return 1 if problems else 0


sys.exit(main())
