#!/usr/bin/env python3
"""Writes a registry file that adds a certificate authority to the machine's trusted roots, in
the form the Windows registry store keeps them: the key named by the certificate's SHA-1
thumbprint under SystemCertificates\\ROOT\\Certificates, its Blob value the serialized
certificate (one CERT_CERT_PROP_ID element that holds the DER encoding). Import it with
`reg import` or `regedit /S`, as an administrator would deploy a studio's own authority.

Usage: root_certificate_reg.py CERTIFICATE.pem OUTPUT.reg
"""
import base64
import hashlib
import re
import struct
import sys

CERT_CERT_PROP_ID = 32


def main():
    pem = open(sys.argv[1], encoding="ascii").read()
    body = re.search(r"-----BEGIN CERTIFICATE-----(.*?)-----END CERTIFICATE-----", pem, re.S)
    if not body:
        sys.exit(f"{sys.argv[1]}: no certificate")
    der = base64.b64decode("".join(body.group(1).split()))
    blob = struct.pack("<III", CERT_CERT_PROP_ID, 1, len(der)) + der
    thumbprint = hashlib.sha1(der).hexdigest().upper()
    data = ",".join(f"{byte:02x}" for byte in blob)
    with open(sys.argv[2], "w", encoding="utf-16", newline="\r\n") as out:
        out.write("Windows Registry Editor Version 5.00\n\n")
        out.write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\SystemCertificates\\ROOT\\"
                  f"Certificates\\{thumbprint}]\n")
        out.write(f'"Blob"=hex:{data}\n')


if __name__ == "__main__":
    main()
