#!/usr/bin/env python3
"""Measures of a translation that need no reference, ours and Apertium's side by side.

Usage: reference_free.py SOURCE.en --ours OURS.es --records RECORDS.tsv [--apertium APERTIUM.es]
                         [--details DIR]

SOURCE.en holds one English sentence a line, the translations one line each for it; RECORDS.tsv
is what `translate-lines --records` wrote for our translation. The measures (docs/evaluation.md
defines them):

  analysed whole          share of our engine's sentences parsed whole as S (all, and those of
                          up to 40 words); ours only, from the records
  finite verbs kept       per line min(English finite verbs, Spanish finite verbs), summed, over
                          the English finite verbs (both counted by the Apertium taggers)
  untranslated words      English words that the engine's own dictionary has (for Apertium its
                          English analyser) and no Spanish dictionary has, names apart, found
                          unchanged in the translation of their line
  wholly English lines    lines with at least two such words, every one of them left unchanged
  characters lost         digits, symbols, letters outside the Latin alphabet, and names and
                          identifiers, of the source line missing from its translation

With --details, DIR gets the lines behind each figure, so that a change can be checked.
"""
import argparse
import collections
import os
import re
import sys
import unicodedata

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import instruments  # noqa: E402

WORD = re.compile(r"[A-Za-z]+(?:'[A-Za-z]+)?")
# Punctuation that a translation may rightly change or drop: sentence marks, quotes, dashes,
# apostrophes, "&" (said "y").
TRANSLATABLE_PUNCTUATION = set(".,;:!?¿¡'\"`´‘’‚“”„«»‹›-‐‑‒–—―…&")
EDGE_PUNCTUATION = ".,;:!?\"'()[]{}«»“”‘’<>"
# A file name or extension (".gz"), and what may open a token before it.
DOTTED_NAME = re.compile(r"\.[A-Za-z]")
OPENING_PUNCTUATION = "\"'([{«“‘<"
# A token kept as it is: a URL, an e-mail address, a path, an option, an identifier.
ORDINAL = re.compile(r"\d*(?:1st|2nd|3rd|[04-9]th|1[1-3]th)")
# A path's slash leads to a name ("/usr", "./a", "~/"); "/(day" is a stray slash before prose.
PATH = re.compile(r"://|\w@\w|^[~.]?/(?:[\w.~$/-]|$)")
IDENTIFIER = re.compile(r"://|\w@\w|^[~.]?/(?:[\w.~$/-]|$)|_|^--?[A-Za-z]|[A-Za-z].*\d|\d.*[A-Za-z]|[a-z][A-Z]")
# A character class of a pattern: "[:alpha:]".
CLASS_NAME = re.compile(r"\[:[a-z]+:\]")
# The possessive ending of a name ("NewOS's", "ls(1)'s"): Spanish says "de NewOS", so only the
# name is kept.
POSSESSIVE = re.compile(r"[A-Za-z0-9)](['’]s|(?<=s)['’])$")
# The plural of an acronym ("DVDs"): Spanish writes it without the "s" ("los DVD").
ACRONYM_PLURAL = re.compile(r"[A-Z]{2,}s")


def read_lines(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\n") for line in f]


def words_of(line):
    """The words of a line: blank-separated tokens that are letters alone once the punctuation at
    their edges is stripped (so "--all" and "/usr/bin" are none). A token whose letters follow a
    period (".gz", ".tar") is a file name or its extension, no word either, and so is a
    character class of a pattern ("[:alpha:]"), which a translation keeps as written."""
    result = []
    for token in line.split():
        if DOTTED_NAME.match(token.lstrip(OPENING_PUNCTUATION)) or CLASS_NAME.search(token):
            continue
        token = token.strip(EDGE_PUNCTUATION)
        if WORD.fullmatch(token):
            result.append(token)
    return result


def is_protected_character(c):
    if c.isspace() or c in TRANSLATABLE_PUNCTUATION:
        return False
    if c.isdigit():
        return True
    if unicodedata.category(c).startswith("L"):
        return not unicodedata.name(c, "").startswith("LATIN")
    return True


def mostly_upper_case(line):
    letters = [c for c in line if c.isalpha()]
    return bool(letters) and sum(c.isupper() for c in letters) > len(letters) / 2


def title_case(line):
    """A heading in title case ("Automatic Licensing of Downstream Recipients"): every word of four
    letters or more begins with a capital, so a capital says nothing about names."""
    words = [w.strip(EDGE_PUNCTUATION) for w in line.split()]
    long_words = [w for w in words if len(w) >= 4 and w.isalpha()]
    return len(long_words) >= 3 and all(w[0].isupper() for w in long_words)


class Vocabulary:
    """What the instrument dictionaries know of the source words."""

    def __init__(self, source_lines):
        candidates = set()
        for line in source_lines:
            for word in words_of(line):
                candidates.update({word, word.lower()})
        self.english = instruments.analyse(candidates, "en")
        self.spanish = instruments.analyse(candidates, "es")

    def is_spanish(self, word):
        return bool(self.spanish.get(word.lower()) or self.spanish.get(word))

    def is_english_word(self, word):
        """The instrument's English dictionary has the word other than as a name."""
        english = self.english.get(word.lower(), []) + self.english.get(word, [])
        return any(not instruments.is_proper_noun(a) for a in english)

    def is_name_only(self, word):
        english = self.english.get(word.lower(), []) + self.english.get(word, [])
        return bool(english) and all(instruments.is_proper_noun(a) for a in english)

    def is_unknown(self, word):
        return not self.english.get(word) and not self.english.get(word.lower())


# What may open a line before its first sentence: a label ending in a colon ("overwrite:"), a
# group in parentheses ("(TLS)", "(HTTP FTP FILE)") or a number ("49 Malformed telnet option.").
LINE_LABEL = re.compile(r"\S+:|\([^()]*\)|\d+[.)]?")
# A token that ends a sentence: a full stop, "!" or "?", closing marks after it ("etc.", "it.)").
SENTENCE_END = re.compile(r"[.!?][\"'\u2019\u201d\u00bb)\]]*$")


def sentence_starts(tokens):
    """Positions of the blank-separated tokens that open a sentence, where a capital says
    nothing about names: the first, the one after a line-opening label, and any after a token
    that ends a sentence."""
    starts = {0}
    label = LINE_LABEL.match(" ".join(tokens))
    if label:
        starts.add(len(label.group().split()))
    starts.update(position + 1 for position, token in enumerate(tokens)
                  if SENTENCE_END.search(token))
    return starts


def kept_tokens(line, vocabulary):
    """Identifiers, and names: capitalised words that no English dictionary knows, other than
    at a sentence's start (not in a line set in capitals or in title case, where every word
    looks like one)."""
    result = []
    capitals = mostly_upper_case(line) or title_case(line)
    tokens = line.split()
    starts = sentence_starts(tokens)
    for position, token in enumerate(tokens):
        # The grave accent opens a quotation in manuals ("`fo*'"), which may come out in others.
        token = token.strip(EDGE_PUNCTUATION + "`")
        if possessive := POSSESSIVE.search(token):
            token = token[:possessive.start() + 1]
        if ACRONYM_PLURAL.fullmatch(token):
            token = token[:-1]
        # "and/or", "GNU/Linux": words joined by a slash count one by one; a path does not.
        parts = [token] if PATH.search(token) else token.split("/")
        for part in parts:
            # The letters of an English ordinal ("30th") rightly go.
            if not part or ORDINAL.fullmatch(part):
                continue
            if IDENTIFIER.search(part):
                result.append(part)
            elif (position not in starts and not capitals and WORD.fullmatch(part) and part[0].isupper()
                  and vocabulary.is_unknown(part)):
                result.append(part)
    return result


def characters_lost(source, target, vocabulary):
    """How many characters that a translation must keep are missing, and which."""
    wanted = collections.Counter(c for c in source if is_protected_character(c))
    found = collections.Counter(c for c in target if is_protected_character(c))
    lost = wanted - found
    missing = [t for t in kept_tokens(source, vocabulary) if t not in target]
    count = sum(lost.values())
    # The symbols of a missing token are in the character count already; its letters are not.
    count += sum(1 for t in missing for c in t if not is_protected_character(c) and c.isalpha())
    return count, "".join(sorted(lost.elements())), missing


# A token that is code, not prose: a qualified name ("APT::Get::Fix-Broken"), an option
# ("--assume-yes"), a path, a URL, an e-mail address, a variable ("$MAN_KEEP_STDERR"), a setting
# ("DEBUG=yes"), an identifier with "_" ("LC_COLLATE") or with digits beside letters ("64-bit",
# "9AM"). The taggers would read its parts as words ("Get", "assume", "KEEP", "bit" as "bite", "AM"
# as "am"), and a translation that mangled it would be credited with verbs.
CODE_TOKEN = re.compile(r"::|://|\w@\w|^[~.]?/|^--?[A-Za-z]|\$[\w{(]|\w=|\w_\w"
                        r"|\d-?[A-Za-z]|[A-Za-z]\d")


def prose_of(line):
    """The line without its code tokens, for the taggers."""
    return " ".join(t for t in line.split() if not CODE_TOKEN.search(t.strip(EDGE_PUNCTUATION)))


# Readings of the English tagger that are plainly no finite verb, whatever the translation:
# - a past right after an article, which is a participle used as an adjective ("the stated
#   conditions", "a covered work");
# - "except" before "as", "that", "to", "for", "in", "when", "where" or "if", which is the
#   preposition or the conjunction ("except as provided", "except that ...");
# - a past after a form of "be" or "have", adverbs and "not" between, which is the participle of
#   a passive or a perfect ("is also specified", "has already received");
# - any verb after a modal, adverbs and "not" between, which is its infinitive ("can surely help",
#   "cannot do");
# - a verb after "to", adverbs between, which is its infinitive ("is used to perform", "want to
#   recompress", "to selectively forget");
# - a past between a noun and "by", which is a passive participle with its agent ("files created
#   by gzip", "decisions made by apt-get");
# - a lexical verb in the present, not third person singular, that opens the line or follows "(",
#   ";" or ":", with no subject before it, which is an imperative ("Interpret PATTERNS as ...",
#   "(see below)"); imperatives are not counted, and the tagger reads most of them as infinitives.
# - a bare verb joined by a comma, "and", "or" or "and/or" to the infinitive of a list after "to",
#   which is that list's next infinitive ("to copy, modify, sublicense, or distribute",
#   "to run, modify and propagate");
# - a past with a capital inside a line that is neither in capitals nor in title case, before a
#   capitalised word or a quotation, which is a participle in a name or a label ("Copyright and
#   Related Rights", 'sections Entitled "History"'): a finite verb inside a sentence has no capital.
# - a bare present after a form of "be", adverbs and "not" between, which is no verb of its own
#   ("this is like parenthesizing", "which is either E to use the locale's alternate ...", the
#   tagger reading the possessive "'s" as "is");
# - "like" other than after a subject pronoun, which is the preposition or the conjunction
#   ("commands like sort", "a leading zero like 00755", "do not behave like they should");
# - "provided" after a comma before a subject pronoun, or before the conjunction "that", which is
#   the conjunction "provided (that)" (", provided you insert ...", "provided that you do not").
ARTICLES = {"the", "a", "an"}
WORDS_AFTER_EXCEPT = {"as", "that", "to", "for", "in", "when", "where", "if"}
AUXILIARY_TAGS = {"vbser", "vbhaver"}
MARKS_BEFORE_AN_IMPERATIVE = {"(", ";", ":"}


def lemma_of(unit):
    return unit.split("<", 1)[0].lower()


def first_tag(unit):
    tags = instruments.tags_of(unit)
    return tags[0] if tags else ""


LIST_JOINERS = {",", "and", "or", "and/or"}


def joined_to_an_infinitive_list(units, position):
    """The bare verb at position follows, past commas and conjunctions only, a bare verb that is an
    infinitive after "to" (adverbs between) or is itself such a list's member."""
    while True:
        before = position - 1
        while before >= 0 and (lemma_of(units[before]) in LIST_JOINERS
                               or first_tag(units[before]) in ("cm", "cnjcoo")):
            before -= 1
        if before == position - 1 or before < 0:
            return False
        unit = units[before]
        tags = instruments.tags_of(unit)
        if first_tag(unit) != "vblex" or not {"inf", "pres"} & set(tags) or "p3" in tags:
            return False
        governor = before - 1
        while governor >= 0 and first_tag(units[governor]) in ("adv", "preadv"):
            governor -= 1
        if governor >= 0 and lemma_of(units[governor]) == "to":
            return True
        position = before


OPENING_MARKS = {"\"", "'", "(", "[", "“", "‘", "«"}
SENTENCE_MARKS = {".", "!", "?", ":", ";"}


def capitalised_participle(units, position, capitals):
    unit, tags = units[position], instruments.tags_of(units[position])
    if capitals or position == 0 or "past" not in tags or not unit[:1].isupper():
        return False
    before = lemma_of(units[position - 1])
    if before in SENTENCE_MARKS or before in OPENING_MARKS or first_tag(units[position - 1]) == "sent":
        return False
    after = units[position + 1] if position + 1 < len(units) else ""
    return after[:1].isupper() or lemma_of(after) in OPENING_MARKS


# What may stand before a subject that opens its clause: a mark, a conjunction or an adverb
# (and "that", which the tagger reads as a pronoun: "requires that find detects loops").
TAGS_BEFORE_A_SUBJECT = {"cm", "sent", "lpar", "lquest", "cnjadv", "cnjsub", "cnjcoo", "adv"}


def names_subject_of_next_verb(unit, tags, before, after):
    """A bare present with no subject before it, right before a modal or a verb in the third
    person singular present, is that verb's subject: a program named by its verb ("On some
    files, compress compresses better than gzip", "Normally, find will emit an error", "Files
    that find returns are listed"). A bare verb takes no finite verb or modal straight after
    it; "the files you find will be deleted" has its subject, and keeps its count."""
    if first_tag(unit) != "vblex" or "pres" not in tags or "p3" in tags:
        return False
    if before and first_tag(before) not in TAGS_BEFORE_A_SUBJECT and lemma_of(before) != "that":
        return False
    after_tags = instruments.tags_of(after) if after else []
    return first_tag(after) == "vaux" or (first_tag(after).startswith("vb") and "pri" in after_tags
                                          and "p3" in after_tags and "sg" in after_tags)


# The systems whose manuals name their programs with the system before them.
SYSTEM_NAMES = {"gnu", "bsd"}


def names_program_of_system(unit, tags, before):
    """A bare present right after a system's name is that system's program, not a verb: "To gain
    speed, GNU find avoids statting files" (findutils README)."""
    return (first_tag(unit) == "vblex" and "pres" in tags and "p3" not in tags
            and lemma_of(before).lstrip("*") in SYSTEM_NAMES)


def plainly_not_finite(units, position, capitals=False):
    unit = units[position]
    tags = instruments.tags_of(unit)
    before = units[position - 1] if position > 0 else ""
    after = units[position + 1] if position + 1 < len(units) else ""
    if "past" in tags and lemma_of(before) in ARTICLES and first_tag(before) == "det":
        return True
    if lemma_of(unit) == "except" and lemma_of(after) in WORDS_AFTER_EXCEPT:
        return True
    # The verb that governs this one, past the adverbs and "not" between.
    head = position - 1
    while head >= 0 and (first_tag(units[head]) in ("adv", "preadv") or lemma_of(units[head]) == "not"):
        head -= 1
    governor = units[head] if head >= 0 else ""
    if "past" in tags and (first_tag(governor) in AUXILIARY_TAGS
                           or (first_tag(governor) == "vblex" and lemma_of(governor) in ("be", "have"))):
        return True
    if first_tag(governor) == "vaux" and first_tag(unit) != "vaux":
        return True
    if lemma_of(governor) == "to" or governor.endswith(" to"):
        return True
    if first_tag(unit) == "vblex" and "pres" in tags and first_tag(governor) == "vbser":
        return True
    if lemma_of(unit) == "like" and not (first_tag(governor) == "prn" and "subj" in instruments.tags_of(governor)):
        return True
    if (lemma_of(unit) == "provide" and "past" in tags
            and (first_tag(after) == "cnjsub" and lemma_of(after) == "that"
                 or lemma_of(before) == "," and "subj" in instruments.tags_of(after))):
        return True
    if "past" in tags and lemma_of(after) == "by" and first_tag(before) in ("n", "np"):
        return True
    if (first_tag(unit) == "vblex" and "pres" in tags and "p3" not in tags
            and (position == 0 or lemma_of(before) in MARKS_BEFORE_AN_IMPERATIVE)):
        return True
    if (first_tag(unit) == "vblex" and {"inf", "pres"} & set(tags) and "p3" not in tags
            and joined_to_an_infinitive_list(units, position)):
        return True
    if names_subject_of_next_verb(unit, tags, before, after):
        return True
    if names_program_of_system(unit, tags, before):
        return True
    return capitalised_participle(units, position, capitals)


# The Spanish clitics that may stand between "se" and its verb ("se lo", "se le").
CLITICS = {"me", "te", "lo", "la", "los", "las", "le", "les", "nos", "os"}


def after_proclitic_se(units, position):
    """The word follows the pronoun "se" (other clitics between), which only a finite verb
    follows: a word there that the Spanish tagger does not know ("se desactiva", "se
    formatearía", whose unit it marks with "*") is counted as the finite verb it must be."""
    before = position - 1
    while before >= 0 and lemma_of(units[before]) in CLITICS and first_tag(units[before]) == "prn":
        before -= 1
    return before >= 0 and lemma_of(units[before]) == "se" and first_tag(units[before]) == "prn"


def finite_counts(lines, language):
    counts = []
    prose = [prose_of(line) for line in lines]
    tagged = instruments.tag(prose, language)
    for line, units in zip(lines, tagged):
        if language == "en":
            capitals = mostly_upper_case(line) or title_case(line)
            counts.append(sum(1 for position, unit in enumerate(units)
                              if instruments.is_finite_verb(unit, language)
                              and not plainly_not_finite(units, position, capitals)))
        else:
            counts.append(sum(1 for position, unit in enumerate(units)
                              if instruments.is_finite_verb(unit, language)
                              or (unit.startswith("*") and unit[1:].isalpha()
                                  and unit[1:].islower() and after_proclitic_se(units, position))))
    return counts


class Measures:
    def __init__(self, name):
        self.name = name
        self.values = {}
        self.details = collections.defaultdict(list)


def measure_translation(name, source, target, english_finite, vocabulary, knows):
    """knows(line number, word): whether the engine's own dictionary has the word."""
    m = Measures(name)
    if len(target) != len(source):
        raise SystemExit(f"{name}: {len(target)} lines for {len(source)} source lines")
    spanish_finite = finite_counts(target, "es")
    kept_verbs = sum(min(e, s) for e, s in zip(english_finite, spanish_finite))
    total_verbs = sum(english_finite)
    m.values["finite"] = (kept_verbs, total_verbs)

    untranslated = collections.Counter()
    eligible_total = lost_total = wholly_english = lines_with_loss = 0
    for number, (s, t) in enumerate(zip(source, target), 1):
        # Words that must change: the engine's dictionary has them, no Spanish dictionary does,
        # and they are not names.
        eligible = [w for w in words_of(s) if knows(number, w) and not vocabulary.is_spanish(w)
                    and not vocabulary.is_name_only(w)]
        output_words = collections.Counter(w.lower() for w in words_of(t))
        eligible_counts = collections.Counter(w.lower() for w in eligible)
        left = {w: min(c, output_words[w]) for w, c in eligible_counts.items() if output_words[w]}
        eligible_total += len(eligible)
        untranslated.update(left)
        if left:
            m.details["untranslated-words"].append(f"{number}\t{' '.join(sorted(left))}\t{s}\t{t}")
        if len(eligible) >= 2 and sum(left.values()) == len(eligible):
            wholly_english += 1
            m.details["wholly-english"].append(f"{number}\t{s}\t{t}")
        count, characters, missing = characters_lost(s, t, vocabulary)
        if count:
            lost_total += count
            lines_with_loss += 1
            m.details["characters-lost"].append(
                f"{number}\t{count}\t{characters} {' '.join(missing)}\t{s}\t{t}")
        if e := english_finite[number - 1]:
            if spanish_finite[number - 1] < e:
                m.details["finite-verbs"].append(
                    f"{number}\t{e - spanish_finite[number - 1]} of {e}\t{s}\t{t}")
    m.values["untranslated"] = (sum(untranslated.values()), eligible_total)
    m.values["top_untranslated"] = untranslated.most_common(8)
    m.values["wholly_english"] = wholly_english
    m.values["lost"] = (lost_total, lines_with_loss)
    return m


def read_records(records_path):
    """Per source line, our engine's sentences: (outcome, English, Spanish, unknown words or None
    when they were not looked up)."""
    records = collections.defaultdict(list)
    for line in read_lines(records_path):
        fields = line.split("\t")
        if len(fields) != 5:
            raise SystemExit(f"{records_path}: not a record: {line}")
        unknown = None if fields[4] == "-" else {w.lower() for w in fields[4].split()}
        records[int(fields[0])].append((fields[1], fields[2], fields[3], unknown))
    return records


def whole_parse_shares(records):
    total = whole = short_total = short_whole = 0
    outcomes = collections.Counter()
    details = []
    for number in sorted(records):
        for outcome, english, spanish, _ in records[number]:
            words = sum(1 for t in english.split() if re.search(r"[A-Za-z0-9]", t))
            outcomes[outcome] += 1
            total += 1
            whole += outcome == "whole"
            if words <= 40:
                short_total += 1
                short_whole += outcome == "whole"
            if outcome != "whole":
                details.append(f"{number}\t{outcome}\t{words}\t{english}\t{spanish}")
    return (whole, total), (short_whole, short_total), outcomes, details


def our_dictionary(records, vocabulary):
    """Whether our dictionary has a word of a line: it is none of the unknown words of the line's
    sentences; where a sentence went on before its words were looked up, the instrument's
    English dictionary answers instead."""
    def knows(number, word):
        sentences = records.get(number, [])
        if not sentences or any(unknown is None for *_, unknown in sentences):
            return vocabulary.is_english_word(word)
        return all(word.lower() not in unknown for *_, unknown in sentences)
    return knows


def percent(part, whole):
    return f"{100.0 * part / whole:.1f}%" if whole else "-"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("--ours", required=True)
    parser.add_argument("--records", required=True)
    parser.add_argument("--apertium")
    parser.add_argument("--details")
    args = parser.parse_args()

    problem = instruments.missing()
    source = read_lines(args.source)
    records = read_records(args.records)
    whole, short, outcomes, parse_details = whole_parse_shares(records)
    rows = [("sentences analysed whole as S", percent(*whole) + f" of {whole[1]}", "-"),
            ("  of up to 40 words", percent(*short) + f" of {short[1]}", "-"),
            ("  fragments / untranslated",
             f"{outcomes['fragments']} / {outcomes['untranslated']}", "-")]
    results = []
    if problem:
        print(f"the measuring instruments are not available ({problem}): "
              "only the parse figures are given", file=sys.stderr)
    else:
        vocabulary = Vocabulary(source)
        english_finite = finite_counts(source, "en")
        results = [measure_translation("ours", source, read_lines(args.ours), english_finite,
                                       vocabulary, our_dictionary(records, vocabulary))]
        if args.apertium:
            results.append(measure_translation(
                "apertium", source, read_lines(args.apertium), english_finite, vocabulary,
                lambda number, word: vocabulary.is_english_word(word)))
        ours = results[0]
        theirs = results[1] if len(results) > 1 else None

        def cell(m, key):
            if m is None:
                return "-"
            value = m.values[key]
            if key == "finite":
                return percent(*value) + f" of {value[1]}"
            if key == "untranslated":
                return f"{value[0]} ({value[0] * 1000.0 / max(value[1], 1):.1f} per 1,000)"
            if key == "lost":
                return f"{value[0]} in {value[1]} lines"
            return str(value)

        rows += [("finite verbs kept finite", cell(ours, "finite"), cell(theirs, "finite")),
                 ("English words left untranslated", cell(ours, "untranslated"),
                  cell(theirs, "untranslated")),
                 ("sentences wholly in English", cell(ours, "wholly_english"),
                  cell(theirs, "wholly_english")),
                 ("characters lost", cell(ours, "lost"), cell(theirs, "lost"))]
    print(f"{'measure':34} {'ours':28} apertium")
    for name, ours_value, theirs_value in rows:
        print(f"{name:34} {ours_value:28} {theirs_value}")
    for m in results:
        top = ", ".join(f"{w} {c}" for w, c in m.values["top_untranslated"])
        print(f"most often left untranslated ({m.name}): {top or 'none'}")

    if args.details:
        os.makedirs(args.details, exist_ok=True)
        with open(os.path.join(args.details, "ours-not-whole.tsv"), "w", encoding="utf-8") as f:
            f.write("".join(d + "\n" for d in parse_details))
        for m in results:
            # Every kind is written, an empty one too, so that no file of an earlier run stays.
            for kind in ("untranslated-words", "wholly-english", "characters-lost", "finite-verbs"):
                lines = m.details.get(kind, [])
                path = os.path.join(args.details, f"{m.name}-{kind}.tsv")
                with open(path, "w", encoding="utf-8") as f:
                    f.write("".join(d + "\n" for d in lines))


if __name__ == "__main__":
    main()
