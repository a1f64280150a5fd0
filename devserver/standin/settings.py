"""Digest suffixes read from the client's own settings file (INI format of QSettings).

Section [Security], keys PasswordDigestSuffix and UserNameDigestSuffix, each 32 upper-case
hexadecimal characters.  There are no built-in values.
"""

import re
from typing import Dict, Tuple

SECTION = "Security"
PASSWORD_KEY = "PasswordDigestSuffix"
USER_NAME_KEY = "UserNameDigestSuffix"
_SUFFIX = re.compile(r"[0-9A-F]{32}")


class SettingsError(ValueError):
    pass


def read_ini(path: str) -> Dict[str, Dict[str, str]]:
    """Parse an INI file as QSettings writes it: {section: {key: value}}; keys keep their case."""
    sections: Dict[str, Dict[str, str]] = {}
    current = sections.setdefault("General", {})
    with open(path, encoding="utf-8-sig") as fh:
        for raw in fh:
            line = raw.strip()
            if not line or line[0] in ";#":
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1].strip(), {})
                continue
            key, sep, value = line.partition("=")
            if not sep:
                continue
            value = value.strip()
            if len(value) >= 2 and value[0] == value[-1] == '"':
                value = value[1:-1]
            current[key.strip()] = value
    return sections


def digest_suffixes(path: str) -> Tuple[str, str]:
    """Return (password suffix, user-name suffix); SettingsError names what is wrong, never
    a value."""
    try:
        section = read_ini(path).get(SECTION, {})
    except OSError as exc:
        raise SettingsError("cannot read client settings %s: %s" % (path, exc.strerror))
    result = []
    for key in (PASSWORD_KEY, USER_NAME_KEY):
        value = section.get(key)
        if value is None:
            raise SettingsError("%s: [%s] %s is missing" % (path, SECTION, key))
        if not _SUFFIX.fullmatch(value):
            raise SettingsError("%s: [%s] %s must be 32 upper-case hexadecimal characters"
                                % (path, SECTION, key))
        result.append(value)
    return result[0], result[1]
