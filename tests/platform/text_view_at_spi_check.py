#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads and edits the text view over AT-SPI, as a screen reader does.

Run inside a D-Bus session and an X server, with the program that shows the view:
    xvfb-run -a dbus-run-session -- text_view_at_spi_check.py text_view_at_spi_app
Exits 77 (skipped) when the AT-SPI services or Python's D-Bus module are missing."""

import os
import subprocess
import sys
import time

LAUNCHER = '/usr/libexec/at-spi-bus-launcher'
try:
    import dbus
except ImportError:
    sys.exit(77)
if not os.path.exists(LAUNCHER):
    sys.exit(77)

ACCESSIBLE = 'org.a11y.atspi.Accessible'
TEXT = 'org.a11y.atspi.Text'
PROPERTIES = 'org.freedesktop.DBus.Properties'


def find_text(bus, name, path):
    """The first object with the text role under (name, path), or None."""
    node = bus.get_object(name, path)
    if node.GetRoleName(dbus_interface=ACCESSIBLE) == 'text':
        return node
    for child in node.GetChildren(dbus_interface=ACCESSIBLE):
        found = find_text(bus, *child)
        if found is not None:
            return found
    return None


def main():
    launcher = subprocess.Popen([LAUNCHER, '--launch-immediately'])
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_QPA_PLATFORM='xcb')
    time.sleep(1)
    application = subprocess.Popen([sys.argv[1]], env=environment)
    try:
        session = dbus.SessionBus()
        address = session.get_object('org.a11y.Bus', '/org/a11y/bus').GetAddress(
            dbus_interface='org.a11y.Bus')
        bus = dbus.bus.BusConnection(address)
        text = None
        for _ in range(50):
            root = bus.get_object('org.a11y.atspi.Registry', '/org/a11y/atspi/accessible/root')
            for child in root.GetChildren(dbus_interface=ACCESSIBLE):
                text = text or find_text(bus, *child)
            if text is not None:
                break
            time.sleep(0.2)
        if text is None:
            print('no editable text found over AT-SPI')
            return 1
        expected = 'caf\u00e9\r\nsecond line\n'
        failures = []
        if int(text.Get(TEXT, 'CharacterCount', dbus_interface=PROPERTIES)) != len(expected):
            failures.append('character count')
        if str(text.GetText(0, -1, dbus_interface=TEXT)) != expected:
            failures.append('text')
        text.InsertText(0, 'X', 1, dbus_interface='org.a11y.atspi.EditableText')
        text.DeleteText(5, 7, dbus_interface='org.a11y.atspi.EditableText')
        if str(text.GetText(0, -1, dbus_interface=TEXT)) != 'Xcaf\u00e9second line\n':
            failures.append('edited text: ' + repr(str(text.GetText(0, -1, dbus_interface=TEXT))))
        for failure in failures:
            print('wrong over AT-SPI:', failure)
        return 1 if failures else 0
    finally:
        application.terminate()
        launcher.terminate()
        application.wait()
        launcher.wait()


sys.exit(main())
