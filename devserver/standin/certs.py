"""Certificates for the loopback listeners, made on first start into the state directory.

  ca.pem                      the certificate authority the client is told to trust
  tls/ca.key                  its key
  tls/server.pem, .key        localhost and 127.0.0.1, from the CA (main port)
  tls/wrong-host.pem, .key    wrong.invalid, from the CA
  tls/untrusted-ca.pem        a second authority that nobody trusts
  tls/untrusted.pem, .key     localhost and 127.0.0.1, from the second authority
  tls/expired.pem, .key       localhost and 127.0.0.1, from the CA, validity ended yesterday
  tls/cn-only.pem, .key       common name localhost and no subject alternative names, from the CA

Keys are written with mode 0600.  Everything is made again when a file is missing or the
server certificate is within a day of its end.
"""

import datetime
import ipaddress
import os
from typing import Tuple

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

WRONG_HOST = "wrong.invalid"
LEAVES = ("server", "wrong-host", "untrusted", "expired", "cn-only")


class CertificateSet:
    def __init__(self, state_dir: str) -> None:
        self.state_dir = os.path.abspath(state_dir)
        self.tls_dir = os.path.join(self.state_dir, "tls")
        self.ca = os.path.join(self.state_dir, "ca.pem")
        self.ca_key = os.path.join(self.tls_dir, "ca.key")
        self.untrusted_ca = os.path.join(self.tls_dir, "untrusted-ca.pem")

    def chain(self, leaf: str) -> Tuple[str, str]:
        """(certificate file, key file) of a leaf in LEAVES."""
        return (os.path.join(self.tls_dir, leaf + ".pem"),
                os.path.join(self.tls_dir, leaf + ".key"))

    def _files(self):
        files = [self.ca, self.ca_key, self.untrusted_ca]
        for leaf in LEAVES:
            files.extend(self.chain(leaf))
        return files

    def _current(self):
        if not all(os.path.exists(f) for f in self._files()):
            return False
        with open(self.chain("server")[0], "rb") as fh:
            cert = x509.load_pem_x509_certificate(fh.read())
        soon = _now() + datetime.timedelta(days=1)
        return cert.not_valid_after > soon.replace(tzinfo=None)

    def ensure(self) -> "CertificateSet":
        if not self._current():
            self.make()
        return self

    def make(self) -> None:
        os.makedirs(self.tls_dir, mode=0o700, exist_ok=True)
        if os.path.exists(self.ca):
            os.remove(self.ca)
        now = _now()
        year = datetime.timedelta(days=365)
        ca_key, ca_cert = _authority("Stand-in development CA", now, 10 * year)
        other_key, other_cert = _authority("Stand-in untrusted CA", now, 10 * year)
        localhost = ["localhost", ipaddress.ip_address("127.0.0.1")]
        leaves = {
            "server": (localhost, "localhost", ca_key, ca_cert, now, year),
            "wrong-host": ([WRONG_HOST], WRONG_HOST, ca_key, ca_cert, now, year),
            "untrusted": (localhost, "localhost", other_key, other_cert, now, year),
            "expired": (localhost, "localhost", ca_key, ca_cert,
                        now - datetime.timedelta(days=30), datetime.timedelta(days=29)),
            "cn-only": ([], "localhost", ca_key, ca_cert, now, year),
        }
        _write_key(self.ca_key, ca_key)
        _write_cert(self.untrusted_ca, other_cert)
        for leaf, (names, cn, issuer_key, issuer_cert, start, life) in leaves.items():
            key, cert = _leaf(names, cn, issuer_key, issuer_cert, start, life)
            cert_path, key_path = self.chain(leaf)
            _write_key(key_path, key)
            _write_cert(cert_path, cert)
        # The trusted authority last: its presence with the rest means a complete set.
        _write_cert(self.ca, ca_cert)


def _now():
    return datetime.datetime.now(datetime.timezone.utc)


def _name(common_name):
    return x509.Name([x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Stand-in content server"),
                      x509.NameAttribute(NameOID.COMMON_NAME, common_name)])


def _authority(common_name, now, life):
    key = ec.generate_private_key(ec.SECP256R1())
    name = _name(common_name)
    cert = (x509.CertificateBuilder()
            .subject_name(name).issuer_name(name)
            .public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(hours=1))
            .not_valid_after(now + life)
            .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
            .add_extension(x509.KeyUsage(digital_signature=False, content_commitment=False,
                                         key_encipherment=False, data_encipherment=False,
                                         key_agreement=False, key_cert_sign=True, crl_sign=True,
                                         encipher_only=False, decipher_only=False), critical=True)
            .add_extension(x509.SubjectKeyIdentifier.from_public_key(key.public_key()),
                           critical=False)
            .sign(key, hashes.SHA256()))
    return key, cert


def _leaf(names, common_name, issuer_key, issuer_cert, start, life):
    """A server certificate; with no names it has no subject alternative name extension."""
    key = ec.generate_private_key(ec.SECP256R1())
    alt = [x509.IPAddress(n) if not isinstance(n, str) else x509.DNSName(n) for n in names]
    builder = (x509.CertificateBuilder()
               .subject_name(_name(common_name)).issuer_name(issuer_cert.subject)
               .public_key(key.public_key())
               .serial_number(x509.random_serial_number())
               .not_valid_before(start - datetime.timedelta(hours=1))
               .not_valid_after(start + life)
               .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
               .add_extension(x509.KeyUsage(digital_signature=True, content_commitment=False,
                                            key_encipherment=False, data_encipherment=False,
                                            key_agreement=False, key_cert_sign=False,
                                            crl_sign=False, encipher_only=False,
                                            decipher_only=False), critical=True)
               .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]),
                              critical=False)
               .add_extension(x509.SubjectKeyIdentifier.from_public_key(key.public_key()),
                              critical=False)
               .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(
                   issuer_key.public_key()), critical=False))
    if alt:
        builder = builder.add_extension(x509.SubjectAlternativeName(alt), critical=False)
    return key, builder.sign(issuer_key, hashes.SHA256())


def _write_key(path, key):
    data = key.private_bytes(serialization.Encoding.PEM,
                             serialization.PrivateFormat.PKCS8,
                             serialization.NoEncryption())
    tmp = path + ".new"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "wb") as fh:
        fh.write(data)
    os.replace(tmp, path)


def _write_cert(path, cert):
    tmp = path + ".new"
    with open(tmp, "wb") as fh:
        fh.write(cert.public_bytes(serialization.Encoding.PEM))
    os.replace(tmp, path)
