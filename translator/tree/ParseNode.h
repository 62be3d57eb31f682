// A node of a sentence's parse tree, which tree building makes from the chosen parse and the
// later stages of the core rewrite in place.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/handles/ThreadPooledAllocation.h"
#include "core/symbols/ArgumentSlotInfo.h"
#include "core/model/HandlePair.h"
#include "translator/matching/SymbolClasses.h"  // kFirstAnonymousSymbol

struct ForestNode;

// Bits of ParseNode::flags.
inline constexpr uint16_t kNodeForestFlag1 = 0x0001;  // from the forest; tested by rule conditions
inline constexpr uint16_t kNodeForestFlag2 = 0x0002;
inline constexpr uint16_t kNodeGeneratedFlag = 0x0004;  // made during transfer
inline constexpr uint16_t kNodeSourceWordsFlag = 0x0008;  // gets an alignment record
inline constexpr uint16_t kNodeForestFlag20 = 0x0010;
inline constexpr uint16_t kNodeAttachedClass5Flag = 0x0020;  // alignment kind 1
inline constexpr uint16_t kNodeForcedCategoryFlag = 0x0040;
inline constexpr uint16_t kNodeAttachedReadingFlag = 0x0080;  // alignment kind 2

// Symbols the core names by their code.
inline constexpr uint32_t kSymbolSkip = 1;      // "5SKIP"
inline constexpr uint32_t kSymbolAux = 9;       // "AUX"
inline constexpr uint32_t kSymbolCloseQ = 13;   // "CLOSEQ"
inline constexpr uint32_t kSymbolDe = 16;       // "<de>"
inline constexpr uint32_t kSymbolE = 18;        // "<e>"
inline constexpr uint32_t kSymbolGlom = 19;     // "GLOM"
inline constexpr uint32_t kSymbolGone = 21;     // "GONE": deleted by a rule
inline constexpr uint32_t kSymbolOpenQ = 28;    // "OPENQ"
inline constexpr uint32_t kSymbolQComp = 36;    // "QCOMP"
inline constexpr uint32_t kSymbolRComp = 41;    // "RCOMP"
inline constexpr uint32_t kSymbolS1 = 45;       // "S1"
inline constexpr uint32_t kSymbolT = 47;        // "<t>"
inline constexpr uint32_t kSymbolT2 = 48;       // "<t2>"
inline constexpr uint32_t kSymbolT3 = 49;       // "<t3>"
inline constexpr uint32_t kSymbolT4 = 50;       // "<t4>"

inline constexpr uint16_t kNoNodePosition = 65535;
inline constexpr size_t kNodeCodeSize = 25;

// The part-of-speech letters that posClass indexes; a feature string's class is the index of its
// first letter.
inline constexpr std::array<std::string_view, 19> kPartOfSpeechLetters = {
    "<<BAD>>", "<<UNKNOWN>>", "A", "N", "P", "Q", "V", "R", "Y", "C",
    "E",       "D",           "I", "J", "U", "W", "?", "n", "B"};

// A first-child / next-sibling tree with one back link per node: the parent for a first child,
// the previous sibling otherwise, null at the root. Links are not owning; DeleteParseNode frees
// whole subtrees. A tree belongs to one sentence and one thread.
struct ParseNode {
  ParseNode() = default;
  // Copies every field but the links (which stay null): the strings are duplicated and the
  // sense gets its own record over the same two entries. Throws std::bad_alloc.
  ParseNode(const ParseNode& other);
  ParseNode& operator=(const ParseNode&) = delete;
  // Frees the node's own strings and sense, never its children or siblings.
  ~ParseNode() = default;

  // A sentence's trees are made and freed a node at a time, tens of thousands of nodes a text:
  // nodes come from the thread's pooled free lists, not each from the general heap.
  static void* operator new(std::size_t size) { return pooled::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    pooled::Release(block, size);
  }

  ParseNode* next = nullptr;
  ParseNode* firstChild = nullptr;
  ParseNode* back = nullptr;
  uint32_t symbol = 0;
  char codes[3][kNodeCodeSize] = {};  // NUL-terminated grammar code strings
  uint16_t flags = 0;
  uint16_t ruleMarks = 0;
  uint16_t transferCode = 0;  // 0 and 65535: none
  uint16_t lengthMinusOne = 0;
  uint16_t lastWord = 0;
  const ForestNode* chartItem = nullptr;  // the forest node the node was built from
  uint16_t targetStart = kNoNodePosition;
  uint16_t targetEnd = kNoNodePosition;
  uint16_t sourceStart = kNoNodePosition;
  uint16_t sourceEnd = kNoNodePosition;
  std::unique_ptr<char[]> text;      // Spanish text, code page 1252, or null
  std::unique_ptr<char[]> ruleText;  // a node-attached tree rule, or null
  uint32_t posClass = 0;             // index into kPartOfSpeechLetters
  uint32_t posClass2 = 0;
  std::unique_ptr<HandlePair> sense;
  std::array<ArgumentSlotInfo, 4> slots{};  // SUBJ, OBJ1, OBJ2, unused
  std::string features;                     // positional feature string, e.g. "NMS0_0_0"

  uint16_t FirstWord() const { return static_cast<uint16_t>(lastWord - lengthMinusOne); }
  // The text, or "" when there is none.
  std::string_view TextView() const { return text ? std::string_view(text.get()) : std::string_view(); }
};

// The name of a grammar symbol code: "" for anonymous codes and codes without a name.
std::string_view ParseNodeSymbolName(uint32_t symbol);

// Sets node's first child (the old one is not touched); a non-null child gets node as back link.
void ParseNodeSetFirstChild(ParseNode* node, ParseNode* child);
// Sets node's next sibling; a non-null sibling gets node as back link.
void ParseNodeSetNextSibling(ParseNode* node, ParseNode* sibling);
// Unlinks and returns node's first child (or null).
ParseNode* ParseNodeDetachFirstChild(ParseNode* node);
// Unlinks node's next sibling.
void ParseNodeDetachNext(ParseNode* node);
// True when node is its predecessor's first child.
inline bool ParseNodeIsFirstChild(const ParseNode* node) {
  return node->back != nullptr && node->back->firstChild == node;
}
// The parent of node; null for the root and for null. Inline: tree rules climb to parents
// millions of times a text.
inline ParseNode* ParseNodeParent(const ParseNode* node) {
  while (node != nullptr && node->back != nullptr) {
    if (node->back->firstChild == node) return node->back;
    node = node->back;
  }
  return nullptr;
}
// newNode takes node's place under its predecessor and node becomes newNode's next sibling.
// Both non-null; node is not the root.
void ParseNodeInsertBefore(ParseNode* node, ParseNode* newNode);

// Deletes node, its subtree and every following sibling, and clears the link that pointed to
// node. To delete one node alone, detach its next sibling first. Null is allowed.
void DeleteParseNode(ParseNode* node);

// Replaces field by a copy of text with its terminator; a null text leaves the field null.
void SetNodeString(std::unique_ptr<char[]>& field, const char* text);
// Grows node's text so that more can be appended to it, keeping the old text ("" when there was
// none). Returns the buffer.
char* ReserveNodeText(ParseNode* node, const char* more);
