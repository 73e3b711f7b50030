#!/usr/bin/python3
"""A local stand-in for the online 3D service, over real HTTPS on 127.0.0.1.

Started by the tests with a work folder. It makes a test CA and a server certificate (for
127.0.0.1, or for another name, or out of date) with OpenSSL through python3-cryptography,
writes the CA to <work>/ca.pem, listens on a free port and prints "PORT <n>" (and "PROXY <n>"
for an HTTP proxy that asks for credentials, in front of it). It keeps accounts, folders and
items in memory and speaks the service's scripts and modes with the service's reply forms in
CP932; uploaded archives are opened with zipfile and must hold 300_iphonetemp/house.aer and
property.txt, the thumbnail must be a PNG.

<work>/items.json, when present at the start, holds items already uploaded: a list of
{"name", "user", "area" (0 the free area, 1 a member's), "access_code", "colour": [r, g, b]};
each gets an 80 × 60 thumbnail of its colour.

Every request is appended to <work>/requests.jsonl (path, headers, the raw body in base64,
the decoded fields and files). <work>/behave.json, when present, holds a list of what the next
requests get instead of their answer ({"status": 404}, {"redirect": url}, {"stall": seconds},
{"big": bytes}, {"zero": true}); each request takes the first entry and the file is rewritten.
"""
import base64
import datetime
import io
import json
import os
import select
import socket
import socketserver
import ssl
import sys
import threading
import time
import struct
import urllib.parse
import zipfile
import zlib
from xml.sax.saxutils import escape as esc
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import rsa
from cryptography.x509.oid import NameOID
import ipaddress

WORK = sys.argv[1]
CERT_KIND = sys.argv[2] if len(sys.argv) > 2 else "good"
LOCK = threading.Lock()
PROXY_USER, PROXY_PASSWORD = "proxyuser", "proxypass"


def make_certificates():
    now = datetime.datetime.now(datetime.timezone.utc)
    ca_key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    ca_name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "Aerie Test CA")])
    ca = (x509.CertificateBuilder().subject_name(ca_name).issuer_name(ca_name).public_key(ca_key.public_key())
          .serial_number(x509.random_serial_number()).not_valid_before(now - datetime.timedelta(days=1))
          .not_valid_after(now + datetime.timedelta(days=30))
          .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
          .sign(ca_key, hashes.SHA256()))
    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    if CERT_KIND == "other-name":
        names = [x509.DNSName("other.example")]
    else:
        names = [x509.IPAddress(ipaddress.ip_address("127.0.0.1")), x509.DNSName("localhost")]
    if CERT_KIND == "expired":
        before, after = now - datetime.timedelta(days=60), now - datetime.timedelta(days=30)
    else:
        before, after = now - datetime.timedelta(days=1), now + datetime.timedelta(days=30)
    cert = (x509.CertificateBuilder().subject_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "aerie")]))
            .issuer_name(ca_name).public_key(key.public_key()).serial_number(x509.random_serial_number())
            .not_valid_before(before).not_valid_after(after)
            .add_extension(x509.SubjectAlternativeName(names), critical=False)
            .sign(ca_key, hashes.SHA256()))
    with open(os.path.join(WORK, "ca.pem"), "wb") as f:
        f.write(ca.public_bytes(serialization.Encoding.PEM))
    with open(os.path.join(WORK, "server.pem"), "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.TraditionalOpenSSL,
                                  serialization.NoEncryption()))


# --- the service's state ---------------------------------------------------------------------
ACCOUNTS = {"taro@example.jp": {"password": "abcd1234", "user_no": "1001", "access_code": "AC1001",
                                "folder_name": "マイフォルダ", "use_days": "365", "limit_count": "50",
                                "used_count": "3", "status": "0", "regist": "1",
                                "limit_date": "2027/03/31 00:00:00", "regtime": "2026/04/01 09:30:00"}}
FOLDERS = {"AC1001": "マイフォルダ"}
ITEMS = []  # dicts: id, name, user, area, access_code, free, size, regtime
NEXT_ID = [100]
THUMBS = {}  # item id -> the uploaded thumbnail, served at /thumbs/<id>.png
FREE_LIMIT = 10  # the free area's allowance


def xml_unescape(text):
    for entity, char in (("&lt;", "<"), ("&gt;", ">"), ("&quot;", '"'), ("&apos;", "'"), ("&amp;", "&")):
        text = text.replace(entity, char)
    return text


def sjis_xml(body):
    return ('<?xml version="1.0" encoding="Shift_JIS"?>\n' + body).encode("cp932")


def respons(**values):
    inner = "".join("<%s>%s</%s>" % (k, esc(str(v)), k) for k, v in values.items())
    return sjis_xml("<result><respons>%s</respons></result>" % inner)


def status_text(code, message):
    return ("<respons><id>%d</id><msg>%s</msg></respons>" % (code, message)).encode("cp932")


def list_text(items, with_codes=False, host=""):
    out = "<list>"
    for item in items:
        out += "<item><id>%s</id><name>%s</name><regtime>%s</regtime><user>%s</user>" % (
            item["id"], item["name"], item["regtime"], item["user"])
        if with_codes:
            out += "<accesscode>%s</accesscode><free>%s</free>" % (item["access_code"], item["free"])
        out += "<thumb>https://%s/thumbs/%s.png</thumb><size>%s</size></item>" % (host, item["id"], item["size"])
    return (out + "</list>").encode("cp932")


def solid_png(width, height, colour):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(colour) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def seed_items():
    path = os.path.join(WORK, "items.json")
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        for seed in json.load(f):
            item_id = str(NEXT_ID[0])
            NEXT_ID[0] += 1
            THUMBS[item_id] = solid_png(80, 60, seed["colour"])
            ITEMS.append({"id": item_id, "name": seed["name"], "user": seed["user"], "area": seed["area"],
                          "access_code": seed["access_code"], "free": "0" if seed["area"] else "1",
                          "size": 4096, "regtime": "2026/12/01 10:00:00"})


def check_upload(files):
    archive = files.get("file1")
    thumb = files.get("file2")
    if archive is None or thumb is None:
        return "ファイルがありません"
    try:
        names = zipfile.ZipFile(io.BytesIO(archive[1])).namelist()
    except zipfile.BadZipFile:
        return "zipが壊れています"
    for needed in ("300_iphonetemp/house.aer", "300_iphonetemp/property.txt"):
        if needed not in names:
            return "%sがありません" % needed
    if not thumb[1].startswith(b"\x89PNG\r\n\x1a\n"):
        return "サムネイルがPNGではありません"
    return None


def answer(path, fields, files, host):
    script = path.rsplit("/", 1)[-1]
    mode = fields.get("mode", "")
    text = {k: xml_unescape(v) for k, v in fields.items()}
    now = time.strftime("%Y/%m/%d %H:%M:%S")
    if script == "login.pl":
        account = ACCOUNTS.get(text.get("username", ""))
        if account is None:
            return sjis_xml("<result><error_code>1</error_code></result>")
        if account["password"] != text.get("password"):
            return sjis_xml("<result><error_code>2</error_code></result>")
        entry = "".join("<%s>%s</%s>" % (k, esc(v), k) for k, v in account.items() if k != "password")
        entry += "<mail>%s</mail><password>%s</password>" % (esc(text["username"]), esc(account["password"]))
        return sjis_xml("<result><entry>%s</entry><error_code>0</error_code></result>" % entry)
    if script == "user.pl":
        mail = text.get("mailaddress", text.get("username", ""))
        if mode == "getuserstatus":
            account = ACCOUNTS.get(mail)
            if account is None:
                return sjis_xml("<result><error_code>1</error_code></result>")
            return sjis_xml("<result><entry><status>%s</status><regist>%s</regist></entry></result>"
                            % (account["status"], account["regist"]))
        if mode == "regist":
            if mail in ACCOUNTS:
                return respons(error_code=1, msg="登録済みです")
            ACCOUNTS[mail] = dict(ACCOUNTS["taro@example.jp"], password=text.get("password", ""), user_no="1002")
            return respons(error_code=0, msg="仮登録しました")
        if mode in ("changepass", "changemailaddress", "forgotpassword"):
            if mail not in ACCOUNTS:
                return respons(error_code=1, msg="登録されていません")
            if mode == "changepass":
                ACCOUNTS[mail]["password"] = text.get("password", "")
            if mode == "changemailaddress":
                ACCOUNTS[text["newmailaddress"]] = ACCOUNTS.pop(mail)
            return respons(error_code=0, msg="完了しました")
    if script == "folder.pl":
        # A message comes only with a refusal.
        code = text.get("access_code", "")
        name = text.get("folder_name", "")
        if mode in ("create", "rename") and name in FOLDERS.values():
            return sjis_xml("<result><entry><message>同じ名前のフォルダがあります</message></entry></result>")
        if mode in ("rename", "delete") and code not in FOLDERS:
            return sjis_xml("<result><entry><message>フォルダがありません</message></entry></result>")
        if mode == "create":
            code = "AC%d" % NEXT_ID[0]
            NEXT_ID[0] += 1
            FOLDERS[code] = name
            return sjis_xml("<result><entry><access_code>%s</access_code><message></message></entry></result>" % code)
        if mode == "rename":
            FOLDERS[code] = name
            return sjis_xml("<result><entry><message></message></entry></result>")
        if mode == "delete":
            FOLDERS.pop(code)
            return sjis_xml("<result><entry><message></message></entry></result>")
        if mode == "list":
            return sjis_xml("<result>%s</result>" % "".join(
                "<entry><access_code>%s</access_code><folder_name>%s</folder_name></entry>" % (c, esc(n))
                for c, n in FOLDERS.items()))
        if mode == "getname":
            return sjis_xml("<result><entry><folder_name>%s</folder_name></entry></result>"
                            % esc(FOLDERS.get(text.get("access_code", ""), "")))
    if script in ("uplist.pl", "uplist-ar.pl"):
        free = [i for i in ITEMS if i["area"] == 0]
        if mode == "upcheck":
            same = [i for i in free if i["name"] == text.get("title")]
            if same:
                return status_text(1, "同じデータ名があります") + list_text(same, host=host)
            if len(free) >= FREE_LIMIT:
                return status_text(2, "登録数の上限です") + list_text(free[:1], host=host)
            return status_text(0, "ok")
        if mode == "delelist":
            return list_text(free, host=host) if free else status_text(1, "データがありません")
        if mode == "upload":
            problem = check_upload(files)
            if problem:
                return status_text(1, problem)
            THUMBS[str(NEXT_ID[0])] = files["file2"][1]
            item = {"id": str(NEXT_ID[0]), "name": text.get("title", ""), "user": text.get("user", ""), "area": 0,
                    "access_code": "FREE%d" % NEXT_ID[0], "free": "1", "size": len(files["file1"][1]), "regtime": now}
            NEXT_ID[0] += 1
            ITEMS.append(item)
            if script == "uplist-ar.pl":
                return respons(file_id=item["id"], access_code=item["access_code"])
            return status_text(0, "登録しました")
        if mode == "deleteex":
            ITEMS[:] = [i for i in ITEMS if i["id"] not in text.get("fileid", "").split("_")]
            return status_text(0, "削除しました")
    if script == "uplistaerl.pl":
        code = text.get("access_code", "")
        mine = [i for i in ITEMS if i["area"] != 0 and i["access_code"] == code]
        if mode == "upcheckpro":
            same = [i for i in mine if i["name"] == text.get("title")]
            return respons(id=1 if same else 0, msg="同じデータ名があります" if same else "ok")
        if mode == "delelistpro":
            keyword = text.get("keyword", "")
            found = [i for i in mine if keyword in i["name"]]
            return list_text(found, True, host) if found else status_text(1, "データがありません")
        if mode == "uploadpro":
            problem = check_upload(files)
            if problem:
                return status_text(1, problem)
            THUMBS[str(NEXT_ID[0])] = files["file2"][1]
            item = {"id": str(NEXT_ID[0]), "name": text.get("title", ""), "user": text.get("user", ""), "area": 1,
                    "access_code": code, "free": text.get("freeflag", ""), "size": len(files["file1"][1]),
                    "regtime": now, "memo": text.get("memo", ""), "url": text.get("url", ""),
                    "madori": text.get("madoriflag", "")}
            NEXT_ID[0] += 1
            ITEMS.append(item)
            return status_text(0, "登録しました")
        if mode == "deleteexpro":
            ITEMS[:] = [i for i in ITEMS if i["id"] not in text.get("fileid", "").split("_")]
            return status_text(0, "削除しました")
        if mode in ("getitempro", "setitempro"):
            item = next((i for i in mine if i["id"] == text.get("fileid")), None)
            if item is None:
                return respons(id=1, msg="ありません")
            if mode == "setitempro":
                item.update(user=text.get("user", ""), name=text.get("title", ""), memo=text.get("memo", ""),
                            url=text.get("url", ""))
                return respons(id=0, msg="変更しました")
            return sjis_xml("<result><entry><user_name>%s</user_name><file_name>%s</file_name><comment>%s</comment>"
                            "<url>%s</url><image_url>https://%s/thumbs/%s.png</image_url></entry></result>"
                            % (esc(item["user"]), esc(item["name"]), esc(item.get("memo", "")),
                               esc(item.get("url", "")), host, item["id"]))
    return None


def parse_body(headers, body):
    kind = headers.get("Content-Type", "")
    fields, files = {}, {}
    if kind.startswith("application/x-www-form-urlencoded"):
        for pair in body.split(b"&"):
            if not pair:
                continue
            name, _, value = pair.partition(b"=")
            fields[urllib.parse.unquote_to_bytes(name).decode("cp932")] = \
                urllib.parse.unquote_to_bytes(value).decode("cp932")
    elif kind.startswith("multipart/form-data"):
        boundary = kind.split("boundary=", 1)[1].encode()
        for part in body.split(b"--" + boundary)[1:]:
            if part.startswith(b"--"):
                break
            head, _, content = part[2:].partition(b"\r\n\r\n")
            content = content[:-2]
            disposition = head.split(b"\n")[0].decode("cp932")
            name = disposition.split('name="', 1)[1].split('"', 1)[0]
            if 'filename="' in disposition:
                files[name] = (disposition.split('filename="', 1)[1].split('"', 1)[0], content)
            else:
                fields[name] = content.decode("cp932")
    return fields, files


def next_behaviour():
    path = os.path.join(WORK, "behave.json")
    with LOCK:
        if not os.path.exists(path):
            return None
        with open(path) as f:
            queue = json.load(f)
        if not queue:
            return None
        with open(path, "w") as f:
            json.dump(queue[1:], f)
        return queue[0]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with LOCK:
            with open(os.path.join(WORK, "requests.jsonl"), "a") as f:
                f.write(json.dumps({"path": self.path, "method": "GET"}) + "\n")
            name = self.path.rsplit("/", 1)[-1]
            thumb = THUMBS.get(name[:-4]) if self.path.startswith("/thumbs/") and name.endswith(".png") else None
        if thumb is None:
            return self.reply(404, b"unknown")
        self.reply(200, thumb, [("Content-Type", "image/png")])

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        fields, files = parse_body(self.headers, body)
        with LOCK:
            with open(os.path.join(WORK, "requests.jsonl"), "a") as f:
                f.write(json.dumps({"path": self.path, "headers": dict(self.headers), "fields": fields,
                                    "files": {k: [v[0], len(v[1])] for k, v in files.items()},
                                    "body": base64.b64encode(body).decode()}, ensure_ascii=False) + "\n")
        behaviour = next_behaviour()
        if behaviour:
            if "status" in behaviour:
                return self.reply(behaviour["status"], b"error page")
            if "redirect" in behaviour:
                return self.reply(behaviour.get("code", 302), b"", [("Location", behaviour["redirect"])] if
                                  behaviour["redirect"] else [])
            if "stall" in behaviour:
                time.sleep(behaviour["stall"])
            if "big" in behaviour:
                return self.reply(200, b"x" * behaviour["big"])
            if "zero" in behaviour:
                return self.reply(200, b"<respons><id>0</id>\0after the zero")
        with LOCK:
            out = answer(self.path, fields, files, "127.0.0.1:%d" % self.server.server_address[1])
        if out is None:
            return self.reply(404, b"unknown")
        self.reply(200, out, [("Content-Type", "text/plain; charset=Shift_JIS")])


class ProxyHandler(socketserver.BaseRequestHandler):
    """CONNECT tunnels for clients that give the proxy's credentials; 407 otherwise."""

    def handle(self):
        data = b""
        expected = "Basic " + base64.b64encode(("%s:%s" % (PROXY_USER, PROXY_PASSWORD)).encode()).decode()
        # A refused request keeps the connection: the client may ask again with credentials.
        while True:
            while b"\r\n\r\n" not in data:
                chunk = self.request.recv(4096)
                if not chunk:
                    return
                data += chunk
            raw, data = data.split(b"\r\n\r\n", 1)
            head = raw.decode("latin-1").split("\r\n")
            with LOCK:
                with open(os.path.join(WORK, "proxy.log"), "a") as f:
                    f.write(head[0] + "\n")
            authorised = any(line.lower().startswith("proxy-authorization:") and
                             line.split(":", 1)[1].strip() == expected for line in head[1:])
            if head[0].startswith("CONNECT ") and authorised:
                break
            self.request.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                                 b"Proxy-Authenticate: Basic realm=\"aerie\"\r\n"
                                 b"Proxy-Connection: keep-alive\r\nContent-Length: 0\r\n\r\n")
        target = head[0].split()[1]
        host, port = target.rsplit(":", 1)
        upstream = socket.create_connection((host, int(port)))
        self.request.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
        sockets = [self.request, upstream]
        while True:
            ready, _, _ = select.select(sockets, [], [], 30)
            if not ready:
                break
            for s in ready:
                chunk = s.recv(65536)
                if not chunk:
                    upstream.close()
                    return
                (upstream if s is self.request else self.request).sendall(chunk)


def main():
    make_certificates()
    seed_items()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(WORK, "server.pem"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    proxy = socketserver.ThreadingTCPServer(("127.0.0.1", 0), ProxyHandler)
    proxy.daemon_threads = True
    threading.Thread(target=proxy.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    print("PROXY %d" % proxy.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
