// One translation-memory record: a key text, three further texts and the record's nodes in the
// archive's two tries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A value type: copies copy the texts. A new record has no nodes (0) and four empty texts.
class TMARecord {
public:
  TMARecord() = default;
  TMARecord(std::string_view key, std::string_view text1, std::string_view text2,
            std::string_view text3);

  // Each text has a getter of a new copy, a setter that stores a copy and a getter of the
  // stored text, valid until the text changes.
  std::string GetKeyText() const { return keyText_; }
  void SetKeyText(std::string_view text) { keyText_ = text; }
  const char* KeyTextPointer() const { return keyText_.c_str(); }

  std::string GetText1() const { return text1_; }
  void SetText1(std::string_view text) { text1_ = text; }
  const char* Text1Pointer() const { return text1_.c_str(); }

  std::string GetText2() const { return text2_; }
  void SetText2(std::string_view text) { text2_ = text; }
  const char* Text2Pointer() const { return text2_.c_str(); }

  std::string GetText3() const { return text3_; }
  void SetText3(std::string_view text) { text3_ = text; }
  const char* Text3Pointer() const { return text3_.c_str(); }

  uint32_t GetForwardNode() const { return forwardNode_; }
  void SetForwardNode(uint32_t node) { forwardNode_ = node; }
  uint32_t GetBackwardNode() const { return backwardNode_; }
  void SetBackwardNode(uint32_t node) { backwardNode_ = node; }

  // Texts by number: 0 the key, 1 to 3 the further texts.
  const std::string& Text(int index) const;
  std::string& MutableText(int index);

  friend bool operator==(const TMARecord&, const TMARecord&) = default;

private:
  uint32_t firstWord_ = 0;  // always 0; kept for the record's documented layout
  uint32_t forwardNode_ = 0;
  uint32_t backwardNode_ = 0;
  std::string keyText_;
  std::string text1_;
  std::string text2_;
  std::string text3_;
};
