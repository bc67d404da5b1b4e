"""Saves PNGs of the main window in each visible state and of the tray menu,
from the real program under Xvfb with trayer: python3 screenshots.py DIR"""

import os
import sys
import time

import harness
import pages


def main(out):
    os.makedirs(out, exist_ok=True)
    desktop = harness.Desktop(tray=True, notifications=True)
    client = harness.Client(desktop)
    try:
        window = client.main_window()
        images = client.program_dir + "/Images"

        def shot(name, html, *callbacks):
            client.page(html)
            for callback in callbacks:
                client.fire(*callback)
            time.sleep(3)
            desktop.screenshot(os.path.join(out, name + ".png"), window)

        shot("signup-form", pages.signup_form(), ("AsyncRegisterFormReady",))
        shot("registering", pages.status_page(
            "VESK! is currently registering. Please wait while the system completes the registration process."),
            ("AsyncRegisterFormSent",))
        shot("communication-error", pages.retry_page("A"), ("AsyncRequestRegisterFormCommError",))
        shot("headlines", pages.headlines_page(images, pages.SAMPLE_FEATURED, pages.SAMPLE_ORDINARY),
             ("AsyncOnHeadlineChange", True), ("AsyncSetNewMessageState",))
        shot("headlines-plain", pages.headlines_page(images, [], pages.SAMPLE_ORDINARY),
             ("AsyncOnHeadlineChange", False), ("AsyncSetNormalState",))
        shot("empty", pages.empty_page(), ("AsyncOnHeadlineChange", False), ("AsyncSetNormalState",))
        client.fire("AsyncSetCommErrorState")
        time.sleep(0.5)
        icon = client.tray_icon_window()
        x, y, w, h = client.geometry(icon)
        desktop.xdotool("mousemove", "--sync", x + w // 2, y + h // 2)
        desktop.xdotool("click", 3)
        time.sleep(1)
        desktop.screenshot(os.path.join(out, "tray-menu.png"))
        desktop.xdotool("key", "Escape")
        time.sleep(0.3)
        client.fire("AsyncOnHeadlineChange", True)
        time.sleep(1.5)
        desktop.screenshot(os.path.join(out, "desktop.png"))
    finally:
        client.stop()
        desktop.close()
    print("screenshots in " + out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "screenshots")
