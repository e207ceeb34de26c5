#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A client on the accessibility bus that does what a screen reader does: it
# listens for what changes on the screen, and when a window is activated or
# a control shown, or a control takes the focus, it reads that control and
# those within it: role, name, states, a text's length and the line at its
# caret, a list's size and its first rows. For bench/huge_input.sh.
#   screen_reader_client.py
import pyatspi

# A list's rows read, at most, as a screen reader reads those in sight.
ROWS_READ = 20
LIST_ROLES = {'list', 'list box', 'table', 'tree', 'tree table'}


def read(accessible, depth=0):
    if accessible is None or depth > 12:
        return
    try:
        role = accessible.getRoleName()
        accessible.name
        accessible.getState().getStates()
        children = accessible.childCount
    except Exception:
        return
    try:
        text = accessible.queryText()
        text.getTextAtOffset(max(0, text.caretOffset), pyatspi.TEXT_BOUNDARY_LINE_START)
    except NotImplementedError:
        pass
    if role in LIST_ROLES:
        children = min(children, ROWS_READ)
    for k in range(children):
        try:
            read(accessible.getChildAtIndex(k), depth + 1)
        except Exception:
            pass


def on_event(event):
    if event.type.startswith('object:state-changed:showing') and not event.detail1:
        return
    if event.type.startswith(('window:activate', 'object:state-changed:showing',
                              'object:state-changed:focused', 'focus:')):
        read(event.source)


pyatspi.Registry.registerEventListener(
    on_event, 'window:activate', 'object:state-changed:showing', 'object:state-changed:focused',
    'object:text-changed', 'object:children-changed', 'object:text-caret-moved', 'focus:')
print('listening', flush=True)
pyatspi.Registry.start()
