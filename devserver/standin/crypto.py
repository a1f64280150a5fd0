"""Digests, password verifiers and the body cipher (AES-128-GCM).

Upper-case hexadecimal throughout.  Only the first 12 bytes of the 16-byte initialisation
vector enter the cipher; the last four travel on the wire without effect.
"""

import hashlib
import hmac
import secrets
from typing import Any, Optional, Tuple, Union

from cryptography.exceptions import InvalidTag
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

KEY_SIZE = 16
IV_SIZE = 16
TAG_SIZE = 16
DIGEST_SIZE = 64
VERIFIER_SIZE = 64
PBKDF2_ITERATIONS = 4096
PBKDF2_LENGTH = 16
_GCM_NONCE_SIZE = 12
# A body goes through the cipher a mebibyte at a time: handed over whole, as one call of the
# package's AEAD interface, a body of some megabytes costs many times the cipher's own work
# in copies and fresh memory.
_CIPHER_CHUNK = 1 << 20
_BLOCK_SIZE = 16


class CryptoLengthError(ValueError):
    pass


def _as_bytes(text: Union[bytes, bytearray, str]) -> bytes:
    return text.encode("utf-8") if isinstance(text, str) else bytes(text)


def hex_upper(data: Union[bytes, bytearray]) -> str:
    return bytes(data).hex().upper()


def sha256_hex(text: Union[bytes, str]) -> str:
    return hex_upper(hashlib.sha256(_as_bytes(text)).digest())


def pbkdf2_hex(password: Union[bytes, str], salt: Union[bytes, str]) -> str:
    """PBKDF2-HMAC-SHA1, 4096 iterations, 16 bytes of output as 32 hex characters."""
    return hex_upper(hashlib.pbkdf2_hmac("sha1", _as_bytes(password), _as_bytes(salt),
                                         PBKDF2_ITERATIONS, PBKDF2_LENGTH))


class Digests:
    """The two digests of typed texts; the suffixes come from the deployment's settings."""

    def __init__(self, password_suffix: Union[bytes, str],
                 user_name_suffix: Union[bytes, str]) -> None:
        self._password_suffix = _as_bytes(password_suffix)
        self._user_name_suffix = _as_bytes(user_name_suffix)

    def password_digest(self, text: Union[bytes, str]) -> str:
        return sha256_hex(_as_bytes(text) + self._password_suffix)

    def user_name_digest(self, text: Union[bytes, str]) -> str:
        return sha256_hex(_as_bytes(text) + self._user_name_suffix)


def make_verifier(digest: Union[bytes, str]) -> str:
    """32 hex characters of random salt followed by PBKDF2 of the digest with that salt text."""
    digest = _as_bytes(digest)
    if len(digest) != DIGEST_SIZE:
        raise CryptoLengthError("bad pass size")
    salt = hex_upper(secrets.token_bytes(16))
    return salt + pbkdf2_hex(digest, salt)


def check_verifier(digest: Union[bytes, str], verifier: Union[bytes, str]) -> bool:
    digest_bytes = _as_bytes(digest)
    verifier_bytes = _as_bytes(verifier)
    if len(digest_bytes) != DIGEST_SIZE:
        raise CryptoLengthError("bad pass size")
    if len(verifier_bytes) != VERIFIER_SIZE:
        raise CryptoLengthError("bad key size")
    expected = pbkdf2_hex(digest_bytes, verifier_bytes[:32]).encode("ascii")
    return hmac.compare_digest(expected, verifier_bytes[32:])


def _check_key_iv(key, iv):
    if len(key) != KEY_SIZE:
        raise CryptoLengthError("key must be 16 bytes")
    if len(iv) != IV_SIZE:
        raise CryptoLengthError("initialisation vector must be 16 bytes")


def _run_cipher(context: Any, data: Union[bytes, bytearray]) -> bytearray:
    """The whole of data through an encryptor or decryptor, _CIPHER_CHUNK bytes at a time
    into one buffer, finalized (which checks the tag of a decryption)."""
    view = memoryview(data)
    out = bytearray(len(view) + _BLOCK_SIZE - 1)  # each step may want a block's room more
    done = 0
    with memoryview(out) as target:
        for start in range(0, len(view), _CIPHER_CHUNK):
            done += context.update_into(view[start:start + _CIPHER_CHUNK], target[done:])
    out[done:] = context.finalize()
    return out


def _cipher(key: bytes, iv: bytes, tag: Optional[bytes] = None) -> Cipher:
    return Cipher(algorithms.AES(bytes(key)), modes.GCM(bytes(iv[:_GCM_NONCE_SIZE]), tag))


def aes_gcm_encrypt(key: bytes, iv: bytes,
                    plaintext: Union[bytes, bytearray]) -> Tuple[bytearray, bytes]:
    """Return (ciphertext, tag); the ciphertext is as long as the plaintext."""
    _check_key_iv(key, iv)
    encryptor = _cipher(key, iv).encryptor()
    ciphertext = _run_cipher(encryptor, plaintext)
    return ciphertext, encryptor.tag


def aes_gcm_decrypt(key: bytes, iv: bytes, ciphertext: bytes, tag: bytes) -> Optional[bytes]:
    """Return the plaintext, or None when the tag does not verify."""
    _check_key_iv(key, iv)
    if len(tag) != TAG_SIZE:
        return None
    try:
        return bytes(_run_cipher(_cipher(key, iv, bytes(tag)).decryptor(), ciphertext))
    except InvalidTag:
        return None


def new_iv() -> bytes:
    return secrets.token_bytes(IV_SIZE)


def new_key() -> bytes:
    return secrets.token_bytes(KEY_SIZE)
