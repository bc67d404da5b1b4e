"""Saves PNGs of the main window in each visible state and of the tray menu,
from the real program against the reference alert service under Xvfb with
trayer: python3 screenshots.py DIR"""

import os
import shutil
import sys

import enrollment
import harness

FAIL_ONCE = "mode=http-status&code=500&action=%s&times=1"


def main(out):
    os.makedirs(out, exist_ok=True)
    desktop = harness.Desktop(tray=True, notifications=True)
    service = client = None
    try:
        def shot(name, window="root"):
            desktop.screenshot(os.path.join(out, name + ".png"), window)

        # Enrollment: a failed form request first, then the form, a slow
        # confirmation and the headlines it brings.
        service = harness.Service(desktop, catalogue=enrollment.CATALOGUE, faults=[FAIL_ONCE % "installForm"])
        client = harness.RealClient(desktop, service, window_state="VISIBLE")
        window = client.main_window()
        client.wait_page_after("state CMainWindow::OnSetRequestRegisterFormCommError")
        shot("communication-error", window)
        enrollment.focus_page(client, window)
        enrollment.keys(desktop, "Tab", "Return")
        client.wait_page_after("state CMainWindow::OnSetRegisterFormReady")
        shot("signup-form", window)
        service.fault("mode=stalled-body&seconds=8&action=installConfirm&times=1")
        enrollment.sign_up(client, window)
        client.wait_page_after("state CMainWindow::OnSetRegisterFormSent")
        shot("registering", window)
        client.wait_passed("CMainWindow::OnSetNewMessageState")
        client.wait_page_after("headlines new=1")
        shot("headlines", window)
        shot("desktop")
        client.open_menu()
        shot("tray-menu")
        client.close_menu()
        client.exit_from_menu()
        client.stop()
        service.stop()

        # An installation whose service has nothing to show.
        shutil.rmtree(client.data_dir)
        service = harness.Service(desktop, catalogue="")
        client = harness.RealClient(desktop, service, window_state="VISIBLE")
        window = client.main_window()
        enrollment.sign_up(client, window)
        client.wait_passed("CMainWindow::OnSetNormalState")
        # The page says it checks for headlines until the set changes; the
        # next start shows the empty set's page.
        client.exit_from_menu()
        client.launch()
        window = client.main_window()
        client.wait_page_after("headlines new=0")
        shot("empty", window)
    finally:
        if client is not None:
            client.stop()
        if service is not None:
            service.stop()
        desktop.close()
    print("screenshots in " + out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "screenshots")
