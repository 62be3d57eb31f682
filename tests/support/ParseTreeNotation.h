// A compact text notation for parse trees, so that tests write and compare trees as one line.
//
//   tree  := node (blank node)*
//   node  := symbol [ "[" first "-" last "]" ] [ "@" start "-" end ] [ '"' text '"' ]
//            [ "(" tree ")" ]
//
// symbol is a grammar symbol name ("S1", "N", "<t>") or "#" and a code ("#15003"); [first-last]
// is the span in words ([3] for one word); @start-end the source offsets, which also mark the
// node as standing for source words; text is code page 1252 with \" and \\ escaped. For example
// S1[0-2](NP[0-1](DET[0]@0-3"el" N[1]@4-7"perro") V[2]@8-12"come").
#pragma once

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "translator/tree/ParseNode.h"

struct ParseTreeDeleter {
  void operator()(ParseNode* node) const { DeleteParseNode(node); }
};
using OwnedParseTree = std::unique_ptr<ParseNode, ParseTreeDeleter>;

namespace parse_tree_notation {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  ParseNode* Siblings(char end) {
    ParseNode* first = nullptr;
    ParseNode* last = nullptr;
    try {
      for (SkipBlanks(); pos_ < text_.size() && text_[pos_] != end; SkipBlanks()) {
        ParseNode* node = Node();
        if (last == nullptr) {
          first = node;
        } else {
          ParseNodeSetNextSibling(last, node);
        }
        last = node;
      }
    } catch (...) {
      DeleteParseNode(first);
      throw;
    }
    return first;
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  size_t Position() const { return pos_; }

 private:
  ParseNode* Node() {
    OwnedParseTree node(new ParseNode);
    node->symbol = Symbol();
    if (Take('[')) {
      const uint16_t first = Number();
      const uint16_t last = Take('-') ? Number() : first;
      Expect(']');
      node->lastWord = last;
      node->lengthMinusOne = static_cast<uint16_t>(last - first);
    }
    if (Take('@')) {
      node->sourceStart = Number();
      Expect('-');
      node->sourceEnd = Number();
      node->flags |= kNodeSourceWordsFlag;
    }
    if (Take('"')) {
      std::string text;
      while (pos_ < text_.size() && text_[pos_] != '"') {
        if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
        text += text_[pos_++];
      }
      Expect('"');
      SetNodeString(node->text, text.c_str());
    }
    if (Take('(')) {
      ParseNodeSetFirstChild(node.get(), Siblings(')'));
      Expect(')');
    }
    return node.release();
  }

  uint32_t Symbol() {
    const size_t start = pos_;
    while (pos_ < text_.size() && std::string_view(" \t\n[@\"()").find(text_[pos_]) == std::string_view::npos) {
      ++pos_;
    }
    const std::string_view name = text_.substr(start, pos_ - start);
    if (name.empty()) Fail("a symbol");
    if (name[0] == '#') return static_cast<uint32_t>(std::stoul(std::string(name.substr(1))));
    const int code = FindGrammarSymbol(name);
    if (code < 0) Fail("a known symbol");
    return static_cast<uint32_t>(code);
  }

  uint16_t Number() {
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    if (start == pos_) Fail("a number");
    return static_cast<uint16_t>(std::stoul(std::string(text_.substr(start, pos_ - start))));
  }

  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail(std::string("'") + c + "'");
  }
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) ++pos_;
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::invalid_argument("tree notation: expected " + what + " at " + std::to_string(pos_) +
                                " in \"" + std::string(text_) + "\"");
  }

  std::string_view text_;
  size_t pos_ = 0;
};

inline void Dump(const ParseNode* node, std::string& out) {
  for (bool first = true; node != nullptr; node = node->next, first = false) {
    if (!first) out += ' ';
    const std::string_view name = ParseNodeSymbolName(node->symbol);
    if (name.empty()) {
      out += "#" + std::to_string(node->symbol);
    } else {
      out += name;
    }
    out += "[" + std::to_string(node->FirstWord());
    if (node->lengthMinusOne != 0) out += "-" + std::to_string(node->lastWord);
    out += "]";
    if ((node->flags & kNodeSourceWordsFlag) != 0) {
      out += "@" + std::to_string(node->sourceStart) + "-" + std::to_string(node->sourceEnd);
    }
    if (node->text) {
      out += '"';
      for (const char c : node->TextView()) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
      }
      out += '"';
    }
    if (node->firstChild != nullptr) {
      out += '(';
      Dump(node->firstChild, out);
      out += ')';
    }
  }
}

}  // namespace parse_tree_notation

// Builds the tree (a root and its following siblings) that the notation describes; throws
// std::invalid_argument on a notation it cannot read.
inline OwnedParseTree ParseTreeFromNotation(std::string_view text) {
  parse_tree_notation::Reader reader(text);
  OwnedParseTree tree(reader.Siblings('\0'));
  if (!reader.AtEnd()) {
    throw std::invalid_argument("tree notation: unexpected text at " + std::to_string(reader.Position()));
  }
  return tree;
}

// The notation of a tree: the node, its subtree and its following siblings. Spans are always
// written ([2] for one word); source offsets only for nodes that stand for source words.
inline std::string DumpParseTree(const ParseNode* node) {
  std::string out;
  parse_tree_notation::Dump(node, out);
  return out;
}
