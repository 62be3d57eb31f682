// A program that is run with a subcommand, named with that subcommand in running text: "By
// default, git log does not generate any diff output" (git-log(1)), "Without -f, git branch
// refuses to change an existing branch" (git-branch(1)), "an explicit systemctl stop command
// followed by systemctl start should be issued" (systemctl(1)), "all data files (aka index
// targets) apt-get update would download" (apt-get(8)). The subcommand is a word of the program,
// typed as it stands, not the English word ("git show" is not "espectáculo git", nor "git log"
// "git registra"), so the program and its subcommand are read as one name, kept as written.
// Only the program's own subcommands count: "systemctl will", "git might", "apt versions" and
// "the ssh and git protocols" go on as prose.
#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"

namespace {

constexpr std::string_view kGitSubcommands[] = {"add",          "am",          "apply",
                                                "archive",      "bisect",      "blame",
                                                "branch",       "bundle",      "checkout",
                                                "cherry",       "cherry-pick", "clean",
                                                "clone",        "commit",      "commit-tree",
                                                "config",       "describe",    "diff",
                                                "diff-files",   "diff-index",  "diff-tree",
                                                "difftool",     "fetch",       "for-each-ref",
                                                "format-patch", "fsck",        "gc",
                                                "grep",         "init",        "log",
                                                "ls-files",     "ls-remote",   "ls-tree",
                                                "maintenance",  "merge",       "mergetool",
                                                "mv",           "notes",       "pull",
                                                "push",         "range-diff",  "read-tree",
                                                "rebase",       "reflog",      "remote",
                                                "repack",       "replace",     "reset",
                                                "restore",      "rev-list",    "rev-parse",
                                                "revert",       "rm",          "shortlog",
                                                "show",         "show-ref",    "sparse-checkout",
                                                "stash",        "status",      "submodule",
                                                "switch",       "tag",         "whatchanged",
                                                "worktree"};

constexpr std::string_view kSystemctlSubcommands[] = {"start",
                                                      "stop",
                                                      "restart",
                                                      "reload",
                                                      "enable",
                                                      "disable",
                                                      "status",
                                                      "mask",
                                                      "unmask",
                                                      "isolate",
                                                      "show",
                                                      "cat",
                                                      "edit",
                                                      "kill",
                                                      "is-active",
                                                      "is-enabled",
                                                      "is-failed",
                                                      "list-units",
                                                      "list-unit-files",
                                                      "daemon-reload",
                                                      "reset-failed",
                                                      "set-default",
                                                      "get-default"};

constexpr std::string_view kAptSubcommands[] = {
    "install",    "remove",       "purge",        "update",
    "upgrade",    "full-upgrade", "dist-upgrade", "dselect-upgrade",
    "autoremove", "autoclean",    "clean",        "search",
    "show",       "showpkg",      "source",       "build-dep",
    "download",   "changelog",    "policy",       "list",
    "depends",    "rdepends",     "check",        "satisfy"};

constexpr std::string_view kIpSubcommands[] = {"addr",  "address", "link",  "route",
                                               "neigh", "rule",    "netns", "maddr"};

// The subcommands of a program, or none when it takes none.
std::span<const std::string_view> SubcommandsOf(std::string_view program) {
  if (program == "git") return kGitSubcommands;
  if (program == "systemctl") return kSystemctlSubcommands;
  if (program == "apt" || program == "apt-get" || program == "apt-cache") return kAptSubcommands;
  if (program == "ip") return kIpSubcommands;
  return {};
}

// The subcommands of git's own subcommands that take one: "see also git remote show <remote>"
// (git-branch(1)), "running git submodule update --init --recursive <pathspec>" (git-clone(1)),
// "call git maintenance run --auto" (git-clone(1)).
constexpr std::string_view kGitRemoteSubcommands[] = {
    "add",     "rename",  "remove", "rm",    "set-head", "set-branches",
    "get-url", "set-url", "show",   "prune", "update"};
constexpr std::string_view kGitStashSubcommands[] = {
    "list", "show", "drop", "pop", "apply", "branch", "push", "save", "clear", "create", "store"};
constexpr std::string_view kGitNotesSubcommands[] = {
    "list", "add", "copy", "append", "edit", "show", "merge", "remove", "prune", "get-ref"};
constexpr std::string_view kGitSubmoduleSubcommands[] = {
    "add",     "status",  "init",    "deinit", "update",       "set-branch",
    "set-url", "summary", "foreach", "sync",   "absorbgitdirs"};
constexpr std::string_view kGitWorktreeSubcommands[] = {"add",   "list",   "lock",   "move",
                                                        "prune", "remove", "repair", "unlock"};
constexpr std::string_view kGitMaintenanceSubcommands[] = {"run", "start", "stop", "register",
                                                           "unregister"};

// The subcommands of one of git's subcommands, or none when it takes none.
std::span<const std::string_view> GitSubcommandsOf(std::string_view subcommand) {
  if (subcommand == "remote") return kGitRemoteSubcommands;
  if (subcommand == "stash") return kGitStashSubcommands;
  if (subcommand == "notes") return kGitNotesSubcommands;
  if (subcommand == "submodule") return kGitSubmoduleSubcommands;
  if (subcommand == "worktree") return kGitWorktreeSubcommands;
  if (subcommand == "maintenance") return kGitMaintenanceSubcommands;
  return {};
}

// A word in small letters that holds a period, an underscore or a digit, or that begins a
// hyphenated run: a unit, a package or a file named on a command line.
bool LooksLikeArgument(std::string_view word, bool hyphenated) {
  if (!BeginsWithAsciiLowerCase(word)) return false;
  return hyphenated || word.find_first_of("._0123456789") != std::string_view::npos;
}

// A word of small letters alone.
bool IsTypedArgument(std::string_view word) {
  return !word.empty() && std::ranges::all_of(word, [](char c) { return c >= 'a' && c <= 'z'; });
}

// An option as typed: "-p", "--not".
bool IsOption(std::string_view word) {
  return word.size() > 1 && word.front() == '-' &&
         word.find_first_not_of('-') != std::string_view::npos;
}

bool Contains(std::span<const std::string_view> words, std::string_view word) {
  for (const std::string_view w : words) {
    if (w == word) return true;
  }
  return false;
}

}  // namespace

void LexicalAnalysisContext::AddSubcommandNameReadings(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  // The word that a run of hyphenated words starting at w ends at ("diff - tree"), w itself when
  // none starts there.
  const auto hyphenatedEnd = [&](uint16_t w) {
    uint16_t end = w;
    if (words[w].hyphenStarts == 0) return end;
    while (end + 2 < count && words[end + 1].text == "-" && words[end].hyphenEnds == 0) {
      end = static_cast<uint16_t>(end + 2);
    }
    return words[end].hyphenEnds != 0 ? end : w;
  };
  const auto written = [&](uint16_t first, uint16_t last) {
    std::string text;
    for (uint16_t w = first; w <= last; ++w) text += words[w].text;
    return text;
  };
  for (uint16_t program = 0; program + 1 < count; ++program) {
    if (!BeginsWithAsciiLowerCase(words[program].text) || words[program].hyphenEnds != 0) continue;
    const uint16_t programEnd = hyphenatedEnd(program);
    const std::span<const std::string_view> subcommands =
        SubcommandsOf(written(program, programEnd));
    const uint16_t first = static_cast<uint16_t>(programEnd + 1);
    if (subcommands.empty() || first >= count || words[first].hyphenEnds != 0) continue;
    uint16_t last = hyphenatedEnd(first);
    if (!Contains(subcommands, written(first, last))) continue;
    const std::span<const std::string_view> nested =
        subcommands.data() == std::data(kGitSubcommands) ? GitSubcommandsOf(written(first, last))
                                                         : std::span<const std::string_view>();
    if (const uint16_t second = static_cast<uint16_t>(last + 1);
        !nested.empty() && second < count && words[second].hyphenEnds == 0 &&
        Contains(nested, written(second, hyphenatedEnd(second)))) {
      last = hyphenatedEnd(second);
    }
    // An argument written as code right after it ("systemctl isolate default.target", "apt-get
    // install some-package", "apt-cache showpkg libreadline2") belongs to the command line, not
    // to the sentence: kept with the name, it is not read as a noun that the name modifies.
    // So is a word in small letters that ends a line without a mark or comes before an option:
    // a command as it is typed ("# systemctl start sshd", "git log master --not
    // --remotes=*/master").
    if (const uint16_t argument = static_cast<uint16_t>(last + 1);
        argument < count && words[argument].hyphenEnds == 0 &&
        (LooksLikeArgument(words[argument].text, words[argument].hyphenStarts != 0) ||
         (words[argument].hyphenStarts == 0 && IsTypedArgument(words[argument].text) &&
          (argument + 1 == count || words[argument + 1].text == SpecialWord::kLineBreak ||
           IsOption(words[argument + 1].text))))) {
      last = hyphenatedEnd(argument);
    }
    AddCodeTextSpan(program, last, recognisedForms);
    program = last;
  }
}
