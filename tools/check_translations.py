#!/usr/bin/env python3
"""Every sentence the program composes has a Spanish and an English text.

Reads the program's sources for the string literals handed to the calls that
show or compose a message (a sentence of a Message, a status text, an error's
text) and looks each up in translations/dtm_es.ts and dtm_en.ts. Data quoted
in messages (Message::data) are not sentences and are skipped.

Usage: check_translations.py REPO
"""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

SOURCE_FOLDERS = ["base", "input", "tin", "contour", "dxf", "run", "gis", "window"]
# The self-check speaks to developers and dtm-batch users in Portuguese.
SKIPPED_FILES = {"run/result_check.cpp"}
# Calls whose string-literal arguments are sentences.
SENTENCE_CALLS = {
    "Message", "StatusText", "ShowMessage", "IoError", "fileFailure", "SettingRefused",
    "SurfaceError", "StoreError", "CancelledError", "caption", "status", "refusal", "Sentence",
}
# The prepared triangulation's reader names what it expected in a sentence.
FILE_CALLS = {"input/prepared_triangulation.cpp": {"line", "whole", "first", "count"}}
SKIPPED_CALLS = {"data"}  # Message::data: shown as it is

TOKEN = re.compile(
    r'//[^\n]*|/\*.*?\*/'                     # comments
    r'|R"(?P<delim>[^(]*)\(.*?\)(?P=delim)"'  # raw strings: never messages here
    r'|"(?:[^"\\\n]|\\.)*"'                   # string literals
    r"|'(?:[^'\\\n]|\\.)*'"                   # character literals
    r'|[A-Za-z_]\w*|\S', re.S)


def unescape(literal):
    body = literal[1:-1]
    return re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t', 'r': '\r'}.get(m.group(1), m.group(1)),
                  body)


def sentences(text, calls):
    """The literal groups at the top level of each sentence call's arguments."""
    tokens = [m.group(0) for m in TOKEN.finditer(text)]
    tokens = [t for t in tokens if not t.startswith("//") and not t.startswith("/*")]
    found = []
    # A stack of open parentheses: for each, whether its literals are sentences.
    stack = []
    group = None
    for i, tok in enumerate(tokens):
        if tok.startswith('"'):
            if stack and stack[-1]:
                group = (group or "") + unescape(tok)
            continue
        if group is not None:
            found.append(group)
            group = None
        if tok == "(":
            name = tokens[i - 1] if i > 0 else ""
            if name in SKIPPED_CALLS:
                stack.append(False)
            else:
                stack.append(name in calls)
        elif tok == ")":
            if stack:
                stack.pop()
        elif tok in ("{", "[") and stack:
            # an initializer list of values belongs to the call: its literals
            # are values, never sentences
            stack.append(False)
        elif tok in ("}", "]") and stack:
            stack.pop()
    return found


def translations(ts):
    """Each source's state; a malformed entry (a merge gone wrong) is an error."""
    done = {}
    for message in ET.parse(ts).getroot().iter("message"):
        if len(message.findall("source")) != 1 or len(message.findall("translation")) != 1:
            sys.exit(f"{ts}: a message without exactly one source and one translation")
        source = message.findtext("source") or ""
        if source in done:
            sys.exit(f"{ts}: {source!r} is translated twice")
        translation = message.find("translation")
        finished = translation is not None and translation.get("type") not in ("unfinished", "vanished", "obsolete")
        done[source] = finished and bool((translation.text or "").strip())
    return done


def main(repo):
    repo = Path(repo)
    wanted = {}
    for folder in SOURCE_FOLDERS:
        for path in sorted([*(repo / folder).glob("*.cpp"), *(repo / folder).glob("*.h")]):
            rel = path.relative_to(repo).as_posix()
            if rel in SKIPPED_FILES:
                continue
            calls = SENTENCE_CALLS | FILE_CALLS.get(rel, set())
            for sentence in sentences(path.read_text(encoding="utf-8"), calls):
                if re.search(r"[A-Za-zÀ-ÿ]{2}", sentence):
                    wanted.setdefault(sentence, rel)
    missing = 0
    for ts in ("dtm_es.ts", "dtm_en.ts"):
        done = translations(repo / "translations" / ts)
        for sentence, where in sorted(wanted.items(), key=lambda kv: kv[1]):
            if not done.get(sentence):
                print(f"{ts}: no translation of {sentence!r} ({where})")
                missing += 1
    if missing:
        print(f"{missing} sentence(s) without a translation")
        return 1
    print(f"{len(wanted)} sentences, each translated in both languages")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
