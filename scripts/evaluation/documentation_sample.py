#!/usr/bin/env python3
"""Fixed samples of English prose that every Debian machine installs, one sentence a line.

Usage: documentation_sample.py [--sample NAME] [--every N] [--manifest FILE] > sample.en

The measured sample ("measured", the default) is the licences of /usr/share/common-licenses, a
fixed list of READMEs under /usr/share/doc and a fixed list of man pages rendered with `man -P
cat` (MANWIDTH=2000, so that every paragraph is one line). More samples come from other
READMEs and man pages, none shared with it or with each other: "work" to "work-6", to
read for faults while changing the engine (each was first read only after the one before had been
worked through, so it shows how far that work carried), and "held-out", which is only measured, never
read to choose a rule or a word, so that it shows whether a gain on the measured sample holds on
prose nobody tuned for. The text is read at run time and never kept in the project. From it
come the paragraphs of prose (headings, option names, code and lists of names left out), split
into sentences; a sentence already taken is not taken again. --every N keeps every N-th sentence
(the quick mode). The manifest names every source with its sentences and words, and the sources
missing on this machine, whose absence makes the figures incomparable.
"""
import argparse
import gzip
import os
import re
import subprocess
import sys

MEASURED = "measured"
LICENCES = ["Apache-2.0", "Artistic", "BSD", "CC0-1.0", "GFDL-1.3", "GPL-2", "GPL-3",
            "LGPL-2.1", "LGPL-3", "MPL-2.0"]
DOCUMENTS = ["base-files/FAQ", "bash/INTRO.gz", "coreutils/README.gz", "findutils/README.gz",
             "grep/README", "apt/README.md.gz"]
MAN_PAGES = ["ls", "cp", "mv", "rm", "mkdir", "ln", "chmod", "sort", "date", "cat", "grep", "sed",
             "gzip", "apt-get", "man"]
# The other samples: (READMEs under /usr/share/doc, man pages); no licences.
OTHER_SAMPLES = {
    "work": (["adduser/README.gz", "bc/README", "ccache/README.md", "debconf/README.Debian",
              "base-files/README.FHS", "dbus/README.gz"],
             ["find", "diff", "cut", "du", "df", "chown", "touch", "head", "tail", "wc", "tee",
              "dd", "flock", "dpkg", "curl", "xargs", "tr", "uniq", "split"]),
    "work-2": (["git/README.md", "gnupg/README.gz"],
               ["tar", "ssh", "journalctl", "apt", "ps", "less", "mount", "useradd", "passwd", "su",
                "kill", "timeout", "stat", "install", "mktemp", "shuf", "nl", "paste", "join", "od",
                "shred", "truncate", "make", "xz", "apt-cache", "apt-mark", "update-alternatives",
                "sources.list"]),
    "work-3": (["base-passwd/README", "gettext/README", "flex/README.md.gz", "bats/README.md.gz"],
               ["systemctl", "ssh-keygen", "scp", "git-commit", "fstab", "watch", "nice", "nohup",
                "chage", "login.defs", "hosts", "ip", "wget", "zip", "patch", "strace", "usermod",
                "sysctl", "locale", "numfmt", "pr", "logger", "dpkg-divert", "apt_preferences",
                "service", "runuser", "chroot", "stdbuf"]),
    "work-4": (["gdb/README.gz", "googletest/README.md.gz", "groff-base/README.gz",
                "debianutils/README.shells.gz", "init-system-helpers/README.invoke-rc.d.gz"],
               ["top", "gpg", "ssh_config", "git-log", "git-clone", "git-branch", "getent",
                "groupadd", "userdel", "findmnt", "lsblk", "hostnamectl", "timedatectl",
                "loginctl", "systemd-run", "resolv.conf", "nsswitch.conf", "gitignore",
                "ssh-agent", "ssh-add", "sftp", "xxd", "script", "unzip", "realpath", "readlink",
                "seq", "pgrep"]),
    "work-5": (["man-db/README.md.gz", "xz-utils/README.gz", "zstd/CONTRIBUTING.md.gz",
                "systemd/UIDS-GIDS.md.gz"],
               ["git-rebase", "git-diff", "git-status", "git-push", "git-merge", "git-reset",
                "git-stash", "git-add", "git-fetch", "gpg-agent", "vmstat", "blkid", "losetup",
                "swapon", "umount", "journald.conf", "tmpfiles.d", "os-release", "localectl",
                "systemd-analyze", "systemd.timer", "hexdump", "ionice", "taskset", "lscpu",
                "gpasswd", "chsh", "limits.conf", "envsubst"]),
    "work-6": (["libkrb5-3/README.gz", "openssl/README-ENGINES.md.gz", "systemd/ENVIRONMENT.md.gz",
                "wget/README", "libffi8/README.md.gz"],
               ["systemd.unit", "systemd.service", "ss", "ldd", "ldconfig", "uname", "id", "md5sum",
                "mandb", "apropos", "networkctl", "busctl", "systemd-tmpfiles", "machine-id",
                "adduser.conf", "deluser", "newgrp", "chpasswd", "chfn", "pwck", "lastlog",
                "pam.conf", "msgfmt", "objdump", "readelf", "dash", "stty", "who", "tty"]),
    "held-out": (["e2fsprogs/README", "fakeroot/README", "bash/README.gz", "ed/README.gz",
                  "cscope/README", "dpkg/README.api"],
                 ["gawk", "expr", "fmt", "fold", "expand", "comm", "csplit", "column", "cmp",
                  "diff3", "file", "free", "env", "dmesg", "fuser", "chgrp", "basename", "base64",
                  "cksum", "dircolors", "ccache", "bzip2", "dpkg-deb", "dpkg-query"]),
}
# Man page sections that hold no prose to translate.
SKIPPED_SECTIONS = {"NAME", "SYNOPSIS", "SEE ALSO", "AUTHOR", "AUTHORS", "COPYRIGHT"}

# Words before a full stop that does not end a sentence.
ABBREVIATIONS = {"e.g.", "i.e.", "etc.", "mr.", "mrs.", "ms.", "dr.", "no.", "vs.", "inc.", "cf.",
                 "st.", "ltd.", "co.", "jr.", "sr.", "al.", "approx.", "fig.", "sec.", "vol."}
# The closing quotes and brackets after the end mark stay with the sentence they close.
SENTENCE_END = re.compile(r"(?<=[.!?])([\"')\]]*)\s+(?=[\"'(\[]*[A-Z0-9])")
LIST_MARK = re.compile(r"^\s*(?:[*\-\u2022]|\(?[0-9]{1,2}[.)]|\(?[a-z][.)]|[QA]\.)\s+")


def read_text(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8", errors="replace") as f:
        return f.read()


def is_prose(paragraph, needs_end_mark):
    tokens = paragraph.split()
    if len(tokens) < 4 or not re.search(r"[a-z]", paragraph):
        return False
    words = [t for t in tokens if re.fullmatch(r"[A-Za-z][a-z]*(?:'[a-z]+)?", t.strip(".,;:!?\"'()"))]
    if len(words) < 0.6 * len(tokens):
        return False
    return not needs_end_mark or re.search(r"[.!?:;,][\"')\]]*$", paragraph) is not None


def plain_paragraphs(text, markdown=False):
    """Paragraphs (blank-line separated, lines joined) of a plain or Markdown text."""
    paragraphs, lines, fenced = [], [], False
    for raw in text.splitlines():
        line = raw.rstrip()
        if markdown and line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            continue
        underline = re.fullmatch(r"\s*([=\-*~#_])\1{2,}\s*", line) is not None
        heading = markdown and line.lstrip().startswith("#")
        if not line.strip() or underline or heading:
            if lines:
                paragraphs.append(lines)
            lines = []
            continue
        # A list item starts a paragraph of its own.
        if LIST_MARK.match(line) and lines:
            paragraphs.append(lines)
            lines = []
        lines.append(line)
    if lines:
        paragraphs.append(lines)
    result = []
    for lines in paragraphs:
        paragraph = " ".join(LIST_MARK.sub("", line, count=1).strip() if i == 0 else line.strip()
                             for i, line in enumerate(lines))
        if markdown:
            paragraph = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", paragraph)
            paragraph = paragraph.replace("**", "").replace("`", "")
        result.append(re.sub(r"\s+", " ", paragraph).strip())
    return result


def man_paragraphs(page):
    environment = dict(os.environ, MANWIDTH="2000", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    environment.pop("MANPAGER", None)
    environment.pop("PAGER", None)
    try:
        rendered = subprocess.run(["man", "-P", "cat", page], env=environment, check=True,
                                  capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    result, section = [], ""
    lines = rendered.splitlines()[1:-1]  # the page's header and footer lines
    for line in lines:
        if not line.strip():
            continue
        if not line[0].isspace():
            section = line.strip()
            continue
        text = line.strip()
        if section in SKIPPED_SECTIONS or text.startswith(("-", "+")):
            continue
        result.append(re.sub(r"\s+", " ", text))
    return result


def sentences_of(paragraph):
    pieces, start = [], 0
    for match in SENTENCE_END.finditer(paragraph):
        before = paragraph[start:match.start()].split()
        last = before[-1].lower() if before else ""
        if last in ABBREVIATIONS or re.fullmatch(r"[a-z]\.", last):
            continue
        pieces.append(paragraph[start:match.end(1)].strip())
        start = match.end()
    pieces.append(paragraph[start:].strip())
    return [p for p in pieces if p]


def sources(sample):
    """(name, paragraphs or None when missing, whether a paragraph needs an end mark)."""
    licences, documents, man_pages = LICENCES, DOCUMENTS, MAN_PAGES
    if sample != MEASURED:
        licences = []
        documents, man_pages = OTHER_SAMPLES[sample]
    for name in licences:
        path = os.path.join("/usr/share/common-licenses", name)
        yield (path, plain_paragraphs(read_text(path)) if os.path.isfile(path) else None, True)
    for name in documents:
        path = os.path.join("/usr/share/doc", name)
        markdown = ".md" in name
        yield (path, plain_paragraphs(read_text(path), markdown) if os.path.isfile(path) else None,
               True)
    for page in man_pages:
        yield ("man " + page, man_paragraphs(page), False)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sample", choices=[MEASURED, *OTHER_SAMPLES], default=MEASURED,
                        help="which sample (default: the measured one)")
    parser.add_argument("--every", type=int, default=1, help="keep every N-th sentence")
    parser.add_argument("--manifest", help="write the sources and their counts here")
    args = parser.parse_args()

    seen, kept, manifest = set(), 0, []
    out = sys.stdout
    for name, paragraphs, needs_end_mark in sources(args.sample):
        if paragraphs is None:
            manifest.append(f"missing\t{name}")
            continue
        count = words = 0
        for paragraph in paragraphs:
            if not is_prose(paragraph, needs_end_mark):
                continue
            for sentence in sentences_of(paragraph):
                if sentence in seen or len(sentence.split()) < 3:
                    continue
                seen.add(sentence)
                kept += 1
                if (kept - 1) % args.every != 0:
                    continue
                out.write(sentence + "\n")
                count += 1
                words += len(sentence.split())
        manifest.append(f"{count}\t{words}\t{name}")
    if args.manifest:
        with open(args.manifest, "w", encoding="utf-8") as f:
            f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
