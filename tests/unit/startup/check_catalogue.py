#!/usr/bin/env python3
"""Checks that every translatable key in the program's sources has an English text.

    check_catalogue.py <lupdate> <catalogue .ts> <source folder>...

lupdate collects the keys (context and source text) from the sources into a scratch
catalogue; each must appear in the committed catalogue with a finished, non-empty
translation. Prints the keys that do not and exits 1 when there are any.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(path, finished_only):
    found = {}
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            source = message.findtext('source')
            translation = message.find('translation')
            kind = translation.get('type') if translation is not None else None
            if kind in ('obsolete', 'vanished'):
                continue
            text = translation.text if translation is not None else None
            if finished_only and (kind == 'unfinished' or not text):
                continue
            found[(name, source)] = text
    return found


def main():
    lupdate, catalogue, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    folders = [f for f in folders if os.path.isdir(f)]
    with tempfile.TemporaryDirectory() as scratch:
        keys_file = os.path.join(scratch, 'keys.ts')
        subprocess.run([lupdate, '-silent', '-locations', 'none', '-extensions', 'cpp,h',
                        *folders, '-ts', keys_file], check=True, stderr=subprocess.DEVNULL)
        keys = messages(keys_file, finished_only=False)
    english = messages(catalogue, finished_only=True)
    missing = sorted(key for key in keys if key not in english)
    for context, source in missing:
        print('no English text: %s / %s' % (context, source))
    print('%d keys in the code, %d without English text' % (len(keys), len(missing)))
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
