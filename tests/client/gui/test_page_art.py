"""The headline page's pictures in the user's language and at the screen's
scale, with the driven engine under Xvfb with trayer: the featured box's
title and the new marks come from the language's files, and at 2x from the
2x files, drawn at the size of the 1x ones. Screenshots of the window in
English, German and French at 1x and 2x go to $VESK_SCREENSHOT_DIR when it
is set (then every pair is shown; otherwise two that between them cover
both languages' pictures and both scales)."""

import os
import time
import unittest

import desktop_tools
import harness
import pages

IMAGES = os.path.join(harness.SOURCE, "client", "resources", "images")
BOX = "#CECFFF"


def dialog_units(x, y):
    return (x * 7 + 2) // 4, (y * 15 + 4) // 8


def image_file(language, name, scale):
    folder = IMAGES if language == "en" else os.path.join(IMAGES, language)
    return os.path.join(folder, name + ("@2x" if scale == 2 else "") + ".gif")


def best_match(shot, picture, x, y, w, h, reach=4):
    """The smallest mean difference of the picture to the shot at a place
    within reach pixels of (x, y)."""
    best = None
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            difference = desktop_tools.mean_difference(shot.crop(x + dx, y + dy, w, h), picture)
            best = difference if best is None else min(best, difference)
    return best


class PageArtTest(unittest.TestCase):
    def show(self, language, scale):
        width, height = (1600, 1200) if scale == 2 else (1024, 768)
        desktop = harness.Desktop(tray=True, size="%dx%dx24" % (width, height))
        extra = {"QT_SCALE_FACTOR": "2"} if scale == 2 else {}
        client = harness.Client(desktop, args=["--lang", language], extra_env=extra)
        try:
            window = client.main_window()
            mark = client.mark()
            images = client.program_dir + "/Images"
            client.page(pages.headlines_page(images, pages.SAMPLE_FEATURED, pages.SAMPLE_ORDINARY))
            client.fire("AsyncOnHeadlineChange", False)
            client.fire("AsyncSetNormalState")
            client.wait_page_loaded(mark)
            desktop.xdotool("mousemove", "--sync", 0, height - 1)
            time.sleep(1)
            shot = desktop_tools.window_pixels(desktop, window)
            folder = os.environ.get("VESK_SCREENSHOT_DIR")
            if folder:
                desktop.screenshot(os.path.join(folder, "page-%s-%dx.png" % (language, scale)), window)
            return shot
        finally:
            client.stop()
            desktop.close()

    def check(self, language, scale):
        shot = self.show(language, scale)
        # The page starts at the browser area's corner, 5 px of body margin
        # in; the title sits inside the box's top left corner (15 px), the
        # first featured row's new mark below the 20-px title.
        left, top = dialog_units(5, 35)
        for name, x, y in (("featured_messages_title", 20, 20), ("new_message_designator", 20, 40)):
            with self.subTest(language=language, scale=scale, image=name):
                own = desktop_tools.file_pixels(image_file(language, name, scale), background=BOX)
                w, h = own.width, own.height
                at = ((left + x) * scale, (top + y) * scale)
                to_own = best_match(shot, own.data, *at, w, h)
                others = []
                if scale == 2:
                    blurred = desktop_tools.file_pixels(image_file(language, name, 1), background=BOX,
                                                        scale="200%")
                    others.append(("1x upscaled", blurred.data))
                if language != "en":
                    english = desktop_tools.file_pixels(image_file("en", name, scale), background=BOX)
                    if (english.width, english.height) == (w, h):
                        others.append(("English", english.data))
                print("%s %s %dx: %.2f from its own file" % (language, name, scale, to_own))
                self.assertLess(to_own, 2.0)
                for what, data in others:
                    to_other = best_match(shot, data, *at, w, h)
                    print("    %.2f from the %s file" % (to_other, what))
                    self.assertGreater(to_other, 2 * to_own + 1.0)

    def test_german_at_2x_and_french_at_1x(self):
        pairs = [("de", 2), ("fr", 1)]
        if os.environ.get("VESK_SCREENSHOT_DIR"):
            pairs = [(language, scale) for language in ("en", "de", "fr") for scale in (1, 2)]
        for language, scale in pairs:
            self.check(language, scale)


if __name__ == "__main__":
    unittest.main()
