"""Pages as the engine hands them to the client: the status pages with
their Retry forms and headline pages with a featured box and new markers,
printed by the engine's own page code (vesk-print-page), and a sign-up form
as the service sends it."""

import os
import subprocess

import harness

# The enrollment states whose pages have a Retry form.
_REQUEST_FORM_COMM_ERROR = 6
_CONFIRM_INSTALL_COMM_ERROR = 7


def _print_page(*args, rows=""):
    return subprocess.run([os.path.join(harness.BIN, "vesk-print-page"), *args], input=rows.encode(),
                          stdout=subprocess.PIPE, check=True, timeout=60).stdout.decode()


def retry_page(variant):
    """A: the page of a failed form request, B: of a failed confirmation."""
    state = _REQUEST_FORM_COMM_ERROR if variant == "A" else _CONFIRM_INSTALL_COMM_ERROR
    return _print_page("state", str(state))


SIGNUP_ACTION = "https://127.0.0.1:8443/cgi-bin/installConfirm?form=2&lang=en"


def signup_form():
    return """<html><head><title>Sign up</title>
<style>body { font-family: Arial; font-size: 9pt; margin: 6px } td { font-size: 9pt }</style></head>
<body><b>Sign up for VESK! headlines</b>
<form name="signup" action="%s" method="post">
<table>
<tr><td>Name</td><td><input name="name" autofocus></td></tr>
<tr><td>E-mail</td><td><input name="email"></td></tr>
<tr><td>Home airport</td><td><select name="airport"><option>LKM</option><option selected>ZRZ</option></select></td></tr>
<tr><td>Comments</td><td><textarea name="note" rows="1"></textarea></td></tr>
</table>
<input type="hidden" name="source" value="desktop client">
<input type="checkbox" name="offers" checked> Offers
<input type="submit" name="go" value="Sign up">
</form></body></html>""" % SIGNUP_ACTION


def headlines_page(images, featured, ordinary):
    """featured, ordinary: lists of (text, url, new)."""
    rows = "".join("%d %d %s %s\n" % (is_featured, new, text.encode().hex() or "-", url.encode().hex() or "-")
                   for is_featured, group in ((1, featured), (0, ordinary)) for text, url, new in group)
    return _print_page("headlines", rows=rows).replace("@IMAGES@", images)


def empty_page():
    return _print_page("headlines")


SAMPLE_FEATURED = [("Double miles on every flight to Zerazori this month", "https://www.example.com/offers/miles?id=7", True),
                   ("Web check-in now opens 36 hours before departure", "https://www.example.com/checkin?id=8", False)]
SAMPLE_ORDINARY = [("Your Flyer Club statement is ready", "https://www.example.com/club?id=9", True),
                   ("Winter timetable: new morning departures", "", False),
                   ("Car rental partners: 10% off weekend hires", "https://www.example.com/car?id=11", False)]
