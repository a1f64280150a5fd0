import unittest

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

from standin import crypto

# AES-128-GCM test cases 2 and 3 of the published GCM test vectors (McGrew and Viega), no AAD.
GCM_CASES = {
    "case 2": ("00000000000000000000000000000000", "000000000000000000000000",
               "00000000000000000000000000000000",
               "0388dace60b6a392f328c2b971b2fe78",
               "ab6e47d42cec13bdf53a67b21257bddf"),
    "case 3": ("feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
               "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
               "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255",
               "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e"
               "21d514b25466931c7d8f6a5aac84aa051ba30b396a0aac973d58e091473f5985",
               "4d5c2af327cd64a62cf35abd2ba6fab4"),
}

# RFC 6070 PBKDF2-HMAC-SHA1 vectors with 4096 iterations, first 16 bytes of the output.
PBKDF2_CASES = {
    "password/salt": (b"password", b"salt", "4B007901B765489ABEAD49D926F721D0"),
    "long": (b"passwordPASSWORDpassword", b"saltSALTsaltSALTsaltSALTsaltSALTsalt",
             "3D2EEC4FE41C849B80C8D83662C0E44A"),
    "embedded nul": (b"pass\0word", b"sa\0lt", "56FA6AA75548099DCC37D7F03425E0C3"),
}


def flip(data, bit):
    data = bytearray(data)
    data[bit // 8] ^= 1 << (bit % 8)
    return bytes(data)


class GcmTest(unittest.TestCase):
    def test_published_vectors(self):
        for name, (key, nonce, plain, cipher, tag) in GCM_CASES.items():
            with self.subTest(name):
                # The 16-byte IV buffer: its first 12 bytes are the nonce.
                iv = bytes.fromhex(nonce) + b"\xEE" * 4
                code, got_tag = crypto.aes_gcm_encrypt(bytes.fromhex(key), iv,
                                                       bytes.fromhex(plain))
                self.assertEqual(code.hex(), cipher)
                self.assertEqual(got_tag.hex(), tag)
                self.assertEqual(crypto.aes_gcm_decrypt(bytes.fromhex(key), iv, code, got_tag),
                                 bytes.fromhex(plain))

    def test_every_authenticated_bit_counts(self):
        key, iv = bytes(range(16)), bytes(range(100, 116))
        plain = b"a request body of some length"
        code, tag = crypto.aes_gcm_encrypt(key, iv, plain)
        for part, value in (("code", code), ("tag", tag), ("iv", iv[:12])):
            for bit in range(len(value) * 8):
                args = {"code": code, "tag": tag, "iv": iv}
                args[part] = flip(value, bit) + (iv[12:] if part == "iv" else b"")
                with self.subTest(part=part, bit=bit):
                    self.assertIsNone(crypto.aes_gcm_decrypt(key, args["iv"], args["code"],
                                                             args["tag"]))
        for bit in range(96, 128):
            with self.subTest(iv_tail_bit=bit):
                self.assertEqual(crypto.aes_gcm_decrypt(key, flip(iv, bit), code, tag), plain)
        self.assertIsNone(crypto.aes_gcm_decrypt(bytes(16), iv, code, tag))

    def test_bodies_longer_than_a_step_of_the_cipher(self):
        """A body goes through the cipher in steps: whatever its length, the code and tag are
        those of the whole body sealed at once, and a bit flipped in any step is caught."""
        key, iv = bytes(range(16)), bytes(range(50, 66))
        step = crypto._CIPHER_CHUNK
        for length in (0, 1, step - 1, step, step + 1, 2 * step + 17):
            with self.subTest(length=length):
                plain = bytes(i * 7 % 251 for i in range(length))
                code, tag = crypto.aes_gcm_encrypt(key, iv, plain)
                self.assertEqual(bytes(code) + tag, AESGCM(key).encrypt(iv[:12], plain, None))
                self.assertEqual(crypto.aes_gcm_decrypt(key, iv, code, tag), plain)
                for bit in {0, step * 8 - 1, step * 8, len(code) * 8 - 1}:
                    if 0 <= bit < len(code) * 8:
                        self.assertIsNone(crypto.aes_gcm_decrypt(key, iv, flip(code, bit), tag))

    def test_fresh_ivs_give_different_ciphertexts(self):
        key = bytes(16)
        first = crypto.aes_gcm_encrypt(key, crypto.new_iv(), b"same body")
        second = crypto.aes_gcm_encrypt(key, crypto.new_iv(), b"same body")
        self.assertNotEqual(first, second)


class DigestTest(unittest.TestCase):
    def test_sha256_hex(self):
        self.assertEqual(crypto.sha256_hex("abc"),
                         "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD")

    def test_pbkdf2_published_vectors(self):
        for name, (password, salt, expected) in PBKDF2_CASES.items():
            with self.subTest(name):
                self.assertEqual(crypto.pbkdf2_hex(password, salt), expected)

    def test_suffixes_are_appended_before_hashing(self):
        digests = crypto.Digests("0" * 32, "1" * 32)
        for text in ("", "alice", "Zoë"):
            with self.subTest(text=text):
                pw, name = digests.password_digest(text), digests.user_name_digest(text)
                self.assertEqual(pw, crypto.sha256_hex(text.encode("utf-8") + b"0" * 32))
                self.assertEqual(name, crypto.sha256_hex(text.encode("utf-8") + b"1" * 32))
                self.assertNotEqual(pw, name)
                self.assertRegex(pw, r"^[0-9A-F]{64}$")


class VerifierTest(unittest.TestCase):
    digest = crypto.sha256_hex("secret")

    def test_fresh_salt_and_both_verify(self):
        first, second = crypto.make_verifier(self.digest), crypto.make_verifier(self.digest)
        self.assertNotEqual(first, second)
        for verifier in (first, second):
            self.assertRegex(verifier, r"^[0-9A-F]{64}$")
            # The salt enters PBKDF2 as its 32-character text.
            self.assertEqual(verifier[32:], crypto.pbkdf2_hex(self.digest, verifier[:32]))
            self.assertTrue(crypto.check_verifier(self.digest, verifier))
        self.assertFalse(crypto.check_verifier(crypto.sha256_hex("other"), first))

    def test_lower_case_verifier_never_matches(self):
        verifier = crypto.make_verifier(self.digest)
        self.assertFalse(crypto.check_verifier(self.digest, verifier[:32] + verifier[32:].lower()))

    def test_lengths(self):
        verifier = crypto.make_verifier(self.digest)
        cases = {
            "digest 63": (self.digest[:63], verifier, "bad pass size"),
            "digest 65": (self.digest + "0", verifier, "bad pass size"),
            "verifier 63": (self.digest, verifier[:63], "bad key size"),
            "verifier 65": (self.digest, verifier + "0", "bad key size"),
        }
        for name, (digest, ver, text) in cases.items():
            with self.subTest(name):
                with self.assertRaisesRegex(crypto.CryptoLengthError, text):
                    crypto.check_verifier(digest, ver)
        with self.assertRaisesRegex(crypto.CryptoLengthError, "bad pass size"):
            crypto.make_verifier(self.digest[:63])


if __name__ == "__main__":
    unittest.main()
