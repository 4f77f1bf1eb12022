"""The Unix paths an executable holds, for the release's gate (see check_executables.py).

Windows reads a path that starts with a slash as a folder of the same name on the current
drive, where any user may make one: a Unix path that the TLS stack or Qt opens at run time,
such as OpenSSL's folder under the build machine's cache or Qt's folders of certificates, is a
door into the program. Each path that the release may hold is below, with the reason it is
never opened on Windows; any other one fails the gate.
"""
import re

# Each explained path, as a pattern of the whole path, with why Windows never opens it.
ALLOWED = [
    (r"/etc/ssl/(certs/)?|/usr/lib/ssl/certs/|/usr/share/ssl/|/usr/local/ssl/(certs/)?"
     r"|/var/ssl/certs/|/etc/openssl/certs/|/opt/openssl/certs/",
     "Qt's folders of certificates, handed to OpenSSL only while Qt looks up roots on demand; "
     "the program sets the roots from the system's store at start, which turns that look-up off"),
    (r"/.*/qtbase-5\.15\.[0-9]+-openssl-[^/]*",
     "Qt's prefix in the toolchain's cache, compiled into Qt Core; the qt.conf in the "
     "program's resources gives Qt its paths instead"),
    (r"/usr/share/doc/fonts-dejavu-core/AUTHORS",
     "words of the bundled font's licence text, never a path that is opened"),
]

TOP = rb"(?:etc|usr|root|var|opt|home|tmp|srv|dev|proc|sys|lib|lib64|share|mnt|run|bin|sbin)"
# A path that starts at the root: a slash at the start of a string or after a character that
# cannot end a folder's name, then a top-level folder of Unix.
PATH = re.compile(rb"(?:(?<=[\0\s\"'=(,;])|^)/" + TOP + rb"(?:/[^\x00-\x20\x7f-\xff\"'(),;]*)?(?=[\0\s\"'),;]|$)")


def _strings(data):
    """Printable runs of the executable, in single bytes and in UTF-16."""
    for match in re.finditer(rb"[\x20-\x7e]{4,}", data):
        yield match.group()
    for match in re.finditer(rb"(?:[\x20-\x7e]\0){4,}", data):
        yield match.group().decode("utf-16-le").encode("ascii")


def unix_paths(data):
    """Every Unix path in the executable's bytes, once."""
    found = set()
    for text in _strings(data):
        for match in PATH.finditer(text):
            found.add(match.group().decode("ascii"))
    return sorted(found)


def unexplained(data):
    return [path for path in unix_paths(data)
            if not any(re.fullmatch(pattern, path) for pattern, _ in ALLOWED)]
