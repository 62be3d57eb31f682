"""Measuring instruments read at run time from the installed apertium-eng-spa package: its English
and Spanish morphological analysers and part-of-speech taggers. They only measure; nothing of
them goes into the project. Both translations are measured with the same instruments."""
import os
import re
import shutil
import subprocess

DATA = os.environ.get("APERTIUM_ENG_SPA_DATA", "/usr/share/apertium/apertium-eng-spa")
ANALYSERS = {"en": "eng-spa.automorf.bin", "es": "spa-eng.automorf.bin"}
TAGGERS = {"en": "eng-spa.prob", "es": "spa-eng.prob"}

# One lexical unit of the stream format, "^...$", with its escapes.
UNIT = re.compile(r"\^((?:[^$\\]|\\.)*)\$")
TAG = re.compile(r"<([^>]*)>")

# The tags of finite verb forms: English present and past, Spanish indicative, subjunctive,
# conditional and imperative.
VERB_TAGS = {"vblex", "vbser", "vbhaver", "vbdo", "vbmod", "vaux"}
FINITE_TENSES = {"en": {"pres", "past", "pri", "pii"},
                 "es": {"pri", "pii", "ifi", "fti", "cni", "prs", "pis", "fts", "imp"}}


def missing():
    """What is missing for the instruments to work, or None."""
    for tool in ("apertium-destxt", "apertium-retxt", "lt-proc", "apertium-tagger"):
        if shutil.which(tool) is None:
            return f"{tool} is not installed"
    for name in list(ANALYSERS.values()) + list(TAGGERS.values()):
        if not os.path.isfile(os.path.join(DATA, name)):
            return f"{os.path.join(DATA, name)} is missing"
    return None


def _pipeline(lines, commands):
    text = "".join(line.replace("\n", " ") + "\n" for line in lines)
    for command in commands:
        text = subprocess.run(command, input=text, capture_output=True, text=True,
                              check=True).stdout
    return text


def _lines_of_units(output, count):
    lines = output.split("\n")
    # The text formatter may add a closing unit after the last line break.
    while len(lines) > count and not UNIT.sub("", lines[-1]).strip():
        lines.pop()
    if len(lines) != count:
        raise RuntimeError(f"the instrument gave {len(lines)} lines for {count}")
    return [UNIT.findall(line) for line in lines]


def tag(lines, language):
    """Per line, the chosen analysis of every unit ("lemma<tag><tag>...")."""
    output = _pipeline(lines, [
        ["apertium-destxt"],
        ["lt-proc", os.path.join(DATA, ANALYSERS[language])],
        ["apertium-tagger", "-g", os.path.join(DATA, TAGGERS[language])],
        ["apertium-retxt"],
    ])
    return _lines_of_units(output, len(lines))


def analyse(words, language):
    """Every analysis of every word: {word: [analysis...]}, empty for a word it does not know."""
    words = sorted(set(words))
    if not words:
        return {}
    output = _pipeline(words, [
        ["apertium-destxt"],
        ["lt-proc", os.path.join(DATA, ANALYSERS[language])],
        ["apertium-retxt"],
    ])
    result = {}
    for word, units in zip(words, _lines_of_units(output, len(words))):
        analyses = []
        for unit in units:
            parts = re.split(r"(?<!\\)/", unit)
            analyses += [a for a in parts[1:] if not a.startswith("*")]
        result[word] = analyses
    return result


def tags_of(analysis):
    """The tags of an analysis, up to a joined second word ("+")."""
    return TAG.findall(analysis.split("+")[0])


def is_finite_verb(analysis, language):
    tags = tags_of(analysis)
    if not tags or tags[0] not in VERB_TAGS:
        return False
    # English modals have no forms but finite ones, whatever tense the tagger gives them.
    if language == "en" and tags[0] == "vaux":
        return True
    return any(t in FINITE_TENSES[language] for t in tags[1:])


def is_proper_noun(analysis):
    tags = tags_of(analysis)
    return bool(tags) and tags[0] == "np"
