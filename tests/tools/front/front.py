"""The alert service as it is deployed, on this machine: service processes
in plain HTTP on loopback ports, and nginx in front of them with the site
file the package ships (only its addresses, ports and certificate paths
changed), terminating TLS with a self-signed certificate."""

import http.client
import os
import re
import shutil
import signal
import socket
import ssl
import subprocess
import tempfile
import time
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
SITE = os.path.join(ROOT, "packaging", "alert-service", "nginx", "vesk-alert-service.conf")
BIN = os.environ.get("VESK_BIN_DIR", os.path.join(ROOT, "build", "debug", "bin"))
SERVICE = os.path.join(BIN, "vesk-alert-service")
NGINX = shutil.which("nginx") or "/usr/sbin/nginx"

SIGN_UP = ("firstName=Ann&lastName=Lee&email=ann%40example.com&homeAirport=BOS&consent=yes"
           "&os=UnknownOS&version=1.05.005")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(condition, timeout=10.0, interval=0.01):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(interval)
    return condition()


def field(xml, name):
    match = re.search("<%s>([^<]*)</%s>" % (name, name), xml)
    return match.group(1) if match else None


ADMIN_TOKEN = "front-test-token-0123456789"


def write_credentials(folder):
    """An owner-only credentials file naming the test's operator."""
    path = os.path.join(folder, "admin-credentials")
    with open(path, "w") as f:
        f.write("# test operator\nops:%s\n" % ADMIN_TOKEN)
    os.chmod(path, 0o600)
    return path


ADMIN = {"Authorization": "Bearer " + ADMIN_TOKEN}


class Service:
    """One service process on a loopback port, plain HTTP, its
    administration behind the test's credentials."""

    def __init__(self, folder, name, database, schema=None, extra=()):
        self.port_file = os.path.join(folder, name + ".port")
        self.log = open(os.path.join(folder, name + ".log"), "w")
        self.args = [SERVICE, "--plain", "--port", "0", "--port-file", self.port_file,
                     "--no-catalogue", "--database", database,
                     "--admin-credentials", write_credentials(folder), *extra]
        if schema:
            self.args += ["--schema", schema]
        self.process = None
        self.port = None

    def start(self):
        if os.path.exists(self.port_file):
            os.unlink(self.port_file)
        self.process = subprocess.Popen(self.args, stdout=self.log, stderr=subprocess.STDOUT)
        if not wait_for(lambda: os.path.exists(self.port_file), 20):
            raise RuntimeError("the service did not start; see " + self.log.name)
        with open(self.port_file) as f:
            self.port = int(f.read().strip())
        return self

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def post(self, path, body, headers=None):
        request = urllib.request.Request(self.url(path), data=body.encode(), method="POST",
                                         headers=headers or {})
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, answer.read().decode()
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode()

    def get(self, path, headers=None):
        request = urllib.request.Request(self.url(path), headers=headers or {})
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, answer.read().decode()
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode()

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait(10)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.kill()
        self.log.close()


class Front:
    """nginx with the shipped site file in front of the given services."""

    def __init__(self, folder, upstream_ports, sign_up_limit=True):
        self.folder = folder
        self.port = free_port()
        self.ca = os.path.join(folder, "front.pem")
        key = os.path.join(folder, "front.key")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                        "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                        "-keyout", key, "-out", self.ca], check=True, capture_output=True)
        with open(SITE) as f:
            site = f.read()
        site = site.replace("listen 443 ssl;", "listen 127.0.0.1:%d ssl;" % self.port)
        site = site.replace("listen [::]:443 ssl;", "")
        site = site.replace("/etc/ssl/vesk/alerts.pem", self.ca).replace("/etc/ssl/vesk/alerts.key", key)
        servers = "".join("    server 127.0.0.1:%d max_fails=3 fail_timeout=5s;\n" % p
                          for p in upstream_ports)
        site = re.sub(r"(    server 127\.0\.0\.1:808\d[^\n]*\n)+", servers, site)
        if not sign_up_limit:  # a flood from one address, on purpose
            site = re.sub(r"\n *limit_req[^\n]*", "", site)
        with open(os.path.join(folder, "site.conf"), "w") as f:
            f.write(site)
        temp = os.path.join(folder, "temp")
        os.makedirs(temp, exist_ok=True)
        os.chmod(temp, 0o777)
        user = "user nobody nogroup;\n" if os.geteuid() == 0 else ""
        with open(os.path.join(folder, "nginx.conf"), "w") as f:
            f.write(user + """worker_processes 2;
worker_rlimit_nofile 8192;
error_log %(d)s/error.log warn;
pid %(d)s/nginx.pid;
events { worker_connections 4096; }
http {
    access_log off;
    client_body_temp_path %(t)s/body;
    proxy_temp_path %(t)s/proxy;
    fastcgi_temp_path %(t)s/fastcgi;
    uwsgi_temp_path %(t)s/uwsgi;
    scgi_temp_path %(t)s/scgi;
    default_type text/plain;
    include %(d)s/extra.conf;
    include %(d)s/site.conf;
}
""" % {"d": folder, "t": temp})
        self.set_extra("")
        self.process = None

    def set_extra(self, text):
        """More configuration in the http block (a static server for the
        benchmark)."""
        with open(os.path.join(self.folder, "extra.conf"), "w") as f:
            f.write(text)

    def start(self):
        self.process = subprocess.Popen(
            [NGINX, "-p", self.folder, "-e", os.path.join(self.folder, "error.log"),
             "-c", os.path.join(self.folder, "nginx.conf"), "-g", "daemon off;"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

        def listening():
            try:
                socket.create_connection(("127.0.0.1", self.port), 0.2).close()
                return True
            except OSError:
                if self.process.poll() is not None:
                    raise RuntimeError("nginx did not start: " + self.process.stderr.read().decode())
                return False
        if not wait_for(listening, 10):
            raise RuntimeError("nginx is not listening")
        return self

    def context(self):
        context = ssl.create_default_context(cafile=self.ca)
        return context

    def request(self, method, path, body=None, context=None):
        """One request on a new TLS connection, as the client polls: the
        status and the body."""
        connection = http.client.HTTPSConnection("127.0.0.1", self.port, timeout=10,
                                                 context=context or self.context())
        try:
            headers = {"Content-Type": "application/x-www-form-urlencoded"} if body is not None else {}
            connection.request(method, path, body=body, headers=headers)
            answer = connection.getresponse()
            return answer.status, answer.read().decode(errors="replace")
        finally:
            connection.close()

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGQUIT)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def make_folder():
    folder = tempfile.mkdtemp(prefix="vesk-front-")
    os.chmod(folder, 0o755)
    return folder


def poll_body(install_id, checksum):
    return "action=getMessages&installId=%s&cksum=%s&os=UnknownOS&version=1.05.005" % (
        install_id, checksum)


def quote(text):
    return urllib.parse.quote(text, safe="")
