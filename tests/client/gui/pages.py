"""Pages as the engine hands them to the client: the status pages with
their Retry forms, a sign-up form as the service sends it, and headline
pages with a featured box and new markers."""


def _status_head():
    lines = [(4, '<!doctype html public "-//W3C//DTD HTML 4.0 Transitional//EN">'), (4, "<html>"),
             (4, "<head>"), (5, "<title></title>"), (5, '<style type="text/css">'), (5, "<!--"),
             (5, "body { margin: 5; background: white; font-family: Arial }"), (5, "-->"),
             (5, "</style>"), (4, "</head>"), (4, "<body>"), (5, '<table height="100%">'), (5, "<tr>"),
             (6, '<td style="vertical-align: middle; text-align: center; color: gray; font-weight: bold">')]
    return "".join("\t" * t + text + "\n" for t, text in lines)


COMM_ERROR = ('A communication error has occurred. Please check your Internet connection and click '
              '"Retry" to attempt to connect. ')


def retry_page(variant):
    space = " " if variant == "A" else ""
    tail = [(6, "</td>"), (5, "</tr>"), (5, "<tr>"),
            (6, '<td style="vertical-align: middle; text-align: center; color: gray; font-weight: bold">'),
            (7, '<form name="retry" action="/retry" method="post">'),
            (8, '<input value="Retry" type="submit" onclick="this.disabled=true;document.retry.submit();" '
                'title="retry" style="color: gray; font-weight: bold"%s>' % space),
            (7, "</form>"), (6, "</td>"), (5, "</table>")]
    return _status_head() + COMM_ERROR + "".join("\t" * t + text + "\n" for t, text in tail)


def status_page(text):
    tail = [(6, "</td>"), (5, "</tr>"), (5, "</table>")]
    return _status_head() + text + "".join("\t" * t + x + "\n" for t, x in tail)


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


def _row(images, text, url, new, featured):
    mark = '<img class="headline" src="%s/new_message_designator.gif" alt="New">' % images if new else ""
    bullet = "bullet_featured" if featured else "bullet_standard"
    cls = "featured" if featured else "link"
    bg = "; background-color: #CECFFF" if featured else ""
    body = '<a href="%s" title="Click for more details @ Larkmoor Web">%s</a>' % (url, text) if url else text
    return ('<tr><td><table cellpadding="0" cellspacing="0" style="width: 100%%"><tr>'
            '<td style="width: 40px%s; vertical-align: top">%s</td>'
            '<td class="%s"><img class="headline" src="%s/%s.gif" alt=""></td>'
            '<td class="%s">%s</td></tr></table></td></tr>\n'
            % (bg, mark, "bullet_featured" if featured else "bullet", images, bullet, cls, body))


STYLE = """body { margin: 5; background: white; font-family: Arial }
table { border: none }
a { text-decoration: none }
a:visited { color: blue }
img { border: none }
td.link { vertical-align: top; padding-bottom: 7px; font-size: 8pt }
td.featured { vertical-align: top; padding-bottom: 7px; font-size: 10pt; font-weight: bold; background-color: #CECFFF }
td.text { vertical-align: top; padding-bottom: 7px; font-size: 8pt; cursor: default }
td.bullet { width: 15px; vertical-align:top; padding-left: 2px; padding-top: 2px }
td.bullet_featured { width: 15px; vertical-align:top; padding-left: 2px; padding-top: 2px; background-color: #CECFFF }
img.headline { vertical-align: top }"""


def headlines_page(images, featured, ordinary):
    """featured, ordinary: lists of (text, url, new)."""
    i = images
    box = ""
    if featured:
        box = ('<tr><td><table cellpadding="0" cellspacing="0" style="width: 100%%; font-size: 10px"><tr>'
               '<td><img src="%s/featured_box_top_left.gif" style="vertical-align:bottom" alt=""></td>'
               '<td><img src="%s/featured_box_top.gif" style="vertical-align:bottom; width: 100%%; height: 15px" alt=""></td>'
               '<td><img src="%s/featured_box_top_right.gif" style="vertical-align:bottom" alt=""></td></tr>'
               '<tr><td style="height:100%%; width: 15px"><img src="%s/featured_box_left.gif" style="height: 100%%; width: 15px" alt=""></td>'
               '<td><table cellpadding="0" cellspacing="0" style="width: 100%%">'
               '<tr><td style="background-color: #CECFFF"><img src="%s/featured_messages_title.gif" alt="Featured Messages"></td></tr>\n'
               % (i, i, i, i, i))
        box += "".join(_row(i, t, u, n, True) for t, u, n in featured)
        box += ('</table></td><td style="height:100%%; width: 15px"><img src="%s/featured_box_right.gif" style="height: 100%%; width: 15px" alt=""></td></tr>'
                '<tr><td><img src="%s/featured_box_bottom_left.gif" alt=""></td>'
                '<td><img src="%s/featured_box_bottom.gif" style="width: 100%%; height: 15px" alt=""></td>'
                '<td><img src="%s/featured_box_bottom_right.gif" alt=""></td></tr></table></td></tr>\n' % (i, i, i, i))
    rest = ""
    if ordinary:
        indent = '<td style="width: 15px"></td>' if featured else "<td></td>"
        rest = ('<tr><td><table cellpadding="0" cellspacing="0" style="width: 100%%"><tr>%s<td>'
                '<table cellpadding="0" cellspacing="0" style="width: 100%%">\n' % indent)
        rest += "".join(_row(i, t, u, n, False) for t, u, n in ordinary)
        rest += "</table></td>%s</tr></table></td></tr>\n" % indent
    return ('<!doctype html public "-//W3C//DTD HTML 4.0 Transitional//EN">\n<html><head><title></title>'
            '<style type="text/css">\n<!--\n%s\n-->\n</style></head><body>'
            '<table cellpadding="0" cellspacing="0" style="width: 100%%">\n%s%s</table></body></html>\n'
            % (STYLE, box, rest))


def empty_page():
    return ('\t\t<!doctype html public "-//W3C//DTD HTML 4.0 Transitional//EN">\n\t\t<html>\n\t\t<head>\n'
            '\t\t\t<title></title>\n\t\t\t<style type="text/css">\n\t\t\t<!--\n'
            '\t\t\tbody { margin: 5; background: white; font-family: Arial }\n\t\t\t-->\n\t\t\t</style>\n'
            '\t\t</head>\n\t\t<body>\n\t\t\t<table height="100%">\n\t\t\t<tr>\n'
            '\t\t\t\t<td style="vertical-align: middle; text-align: center; color: gray; font-weight: bold">\n'
            'No messages to display - stay tuned for new messages\t\t\t\t</td>\n\t\t\t</tr>\n\t\t\t</table>\n'
            '\t\t</body>\n\t\t</html>\n')


SAMPLE_FEATURED = [("Double miles on every flight to Zerazori this month", "https://www.example.com/offers/miles?id=7", True),
                   ("Web check-in now opens 36 hours before departure", "https://www.example.com/checkin?id=8", False)]
SAMPLE_ORDINARY = [("Your Flyer Club statement is ready", "https://www.example.com/club?id=9", True),
                   ("Winter timetable: new morning departures", "", False),
                   ("Car rental partners: 10% off weekend hires", "https://www.example.com/car?id=11", False)]
