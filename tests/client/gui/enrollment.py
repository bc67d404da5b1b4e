"""What the tests of the real program share: a catalogue for the reference
service whose headlines hold still for a day (featured and not, new and
not), and the sign-up form filled in and sent as a user would."""

import time

CATALOGUE = """
[double-miles]
type = offer
priority = 1
activation-featured = yes
activation-text = <b>Double miles</b> on every flight to Zerazori this month
activation-url = {service}/vesk/landing?id=double-miles
activation-new = 0
activation-old = 1d
expiration = 2d
deactivation = 3d

[web-check-in]
type = info
priority = 2
activation-featured = yes
activation-text = Web check-in now opens 36 hours before departure
activation-url = {service}/vesk/landing?id=web-check-in
activation-new = -2h
activation-old = -1h
expiration = 2d
deactivation = 3d

[club-statement]
type = reminder
priority = 2
activation-text = Your Flyer Club statement is ready
activation-url = {service}/vesk/landing?id=club-statement
activation-new = 0
activation-old = 1d
expiration = 2d
deactivation = 3d

[winter-timetable]
type = info
priority = 3
activation-text = Winter timetable: new morning departures
activation-new = -2h
activation-old = -1h
expiration = 2d
deactivation = 3d
"""

# Colours of the page's artwork: the featured box's fill and the new marker.
FEATURED_FILL = (0xCE, 0xCF, 0xFF)
NEW_MARKER = (0xFF, 0xB6, 0x27)


def headline(ident, text, new=True):
    """A catalogue section for a push; its times count from the push."""
    times = ("0", "1d") if new else ("-2h", "-1h")
    return ("[%s]\ntype = info\npriority = 3\nactivation-text = %s\nactivation-new = %s\n"
            "activation-old = %s\nexpiration = 2d\ndeactivation = 3d\n" % ((ident, text) + times))


def keys(desktop, *names):
    desktop.keys(*names, pause=0.1)


def focus_page(client, window, x=200, y=90):
    """A click near the top of the page, where no page has controls, gives
    the view the keyboard; the view's Tab goes on from where the click
    was, so the next Tab reaches the page's first control."""
    client.click_window(window, x, y)
    time.sleep(0.3)


def fill_in(client, window, first="Ann", last="Lee", email="ann@example.com", airport="zrz", flyer=None):
    """Fills in the service's sign-up form shown in the window as a user
    would: names, e-mail, home airport, the Flyer Club number if given,
    consent ticked; the keyboard is then on the form's button."""
    desktop = client.desktop
    client.wait_page_after("state CMainWindow::OnSetRegisterFormReady")
    focus_page(client, window)
    for value in (first, last, email, airport) + ((flyer,) if flyer else ()):
        keys(desktop, "Tab")
        desktop.xdotool("type", "--delay", 25, value)
    keys(desktop, *(("Tab",) if flyer else ("Tab", "Tab")), "space", "Tab")


def send(client):
    """Presses the form's button once fill_in has left the keyboard on it."""
    keys(client.desktop, "Return")


def sign_up(client, window, first="Ann", last="Lee", email="ann@example.com", airport="zrz", flyer=None):
    """Fills in the service's sign-up form shown in the window and sends it."""
    fill_in(client, window, first, last, email, airport, flyer)
    send(client)
