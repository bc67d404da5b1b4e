"""The administration page in a real browser (headless Chromium through its
driver): sign in with the token, publish a headline for a segment, see it
listed and audited, withdraw it; a wrong token is refused."""

import os
import shutil
import unittest

import front

try:
    from selenium import webdriver
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support import expected_conditions as condition
    from selenium.webdriver.support.select import Select
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:  # pragma: no cover
    webdriver = None


class AdminPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if webdriver is None or not shutil.which("chromedriver"):
            raise unittest.SkipTest("no selenium or chromedriver")
        cls.folder = front.make_folder()
        cls.service = front.Service(cls.folder, "service",
                                    "sqlite:" + os.path.join(cls.folder, "state.db")).start()
        options = webdriver.ChromeOptions()
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-dev-shm-usage", "--window-size=1200,1400",
                         "--user-data-dir=" + os.path.join(cls.folder, "browser")):
            options.add_argument(argument)
        service = webdriver.ChromeService(executable_path=shutil.which("chromedriver"),
                                          log_output=os.path.join(cls.folder, "driver.log")) \
            if hasattr(webdriver, "ChromeService") else None
        cls.browser = webdriver.Chrome(options=options, service=service) if service \
            else webdriver.Chrome(options=options)
        cls.wait = WebDriverWait(cls.browser, 10)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.service.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def sign_in(self, token):
        self.browser.get(self.service.url("/admin/page"))
        field = self.wait.until(condition.presence_of_element_located((By.ID, "token")))
        field.clear()
        field.send_keys(token)
        self.browser.find_element(By.ID, "connect").click()

    def message(self):
        return self.browser.find_element(By.ID, "message")

    def table(self, name):
        return self.browser.find_element(By.CSS_SELECTOR, "#%s tbody" % name).text

    def test_publish_list_audit_and_withdraw(self):
        self.sign_in(front.ADMIN_TOKEN)
        self.wait.until(lambda _: self.message().text == "signed in")
        self.browser.find_element(By.ID, "id").send_keys("boston-lounge")
        self.browser.find_element(By.ID, "activationText").send_keys("<b>New lounge</b> in Boston")
        Select(self.browser.find_element(By.ID, "type")).select_by_visible_text("offer")
        self.browser.find_element(By.ID, "activationFeatured").click()
        self.browser.find_element(By.ID, "segmentAirport").send_keys("bos")
        Select(self.browser.find_element(By.ID, "segmentMembers")).select_by_value("yes")
        self.browser.find_element(By.ID, "submit").click()
        self.wait.until(lambda _: "published boston-lounge (by ops)" in self.message().text)
        published = self.table("published")
        self.assertIn("boston-lounge offer new airport BOS members", published)
        # Markup in a text is shown as text, never run.
        self.assertIn("<b>New lounge</b> in Boston", published)
        self.assertIn("ops publish 200", self.table("audit"))
        self.browser.save_screenshot(os.path.join(os.environ.get("VESK_SCREENSHOT_DIR", self.folder),
                                                  "admin-page.png"))

        self.browser.find_element(By.CSS_SELECTOR, "button.withdraw[data-id='boston-lounge']").click()
        self.wait.until(lambda _: self.message().text == "withdrawn boston-lounge")
        self.assertNotIn("boston-lounge", self.table("published"))
        self.assertIn("ops withdraw 200 id=boston-lounge", self.table("audit"))

    def test_a_mistake_or_a_wrong_token_is_shown_and_changes_nothing(self):
        self.sign_in(front.ADMIN_TOKEN)
        self.wait.until(lambda _: self.message().text == "signed in")
        self.browser.find_element(By.ID, "id").send_keys("bad-times")
        self.browser.find_element(By.ID, "activationText").send_keys("x")
        deactivation = self.browser.find_element(By.ID, "deactivation")
        deactivation.clear()
        deactivation.send_keys("soon")
        self.browser.find_element(By.ID, "submit").click()
        self.wait.until(lambda _: "400" in self.message().text)
        self.assertIn("deactivation is not a number of seconds", self.message().text)
        self.assertNotIn("bad-times", self.table("published"))

        self.sign_in("not-the-token-at-all")
        self.wait.until(lambda _: "401" in self.message().text)
        self.assertEqual("error", self.message().get_attribute("class"))


if __name__ == "__main__":
    unittest.main()
