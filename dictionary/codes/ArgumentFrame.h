// Argument frames: which semantic classes and literal words may fill a word's argument places.
#pragma once

#include "core/symbols/ArgumentSlotInfo.h"

// Three slots: subject (for a noun, the noun itself), first object, second object. Copying copies
// each slot's value (ArgumentSlotInfo::operator=).
struct ArgumentFrame {
  ArgumentSlotInfo slots[3];

  ArgumentSlotInfo& Subject() { return slots[0]; }
  const ArgumentSlotInfo& Subject() const { return slots[0]; }

  // Every slot has its flag bits clear, no first code and an empty first word.
  bool IsEmpty() const;

  // Copies the source; a nominal source (subject flag bit 0) gives only its subject slot, and this
  // frame's object slots become empty.
  ArgumentFrame& Assign(const ArgumentFrame& source);

  // Merges a frame into three slots, slot by slot: the flag bits are added and the frame's
  // class codes that a slot lacks are appended while it has room (eight codes).
  static void Merge(ArgumentSlotInfo* targets, const ArgumentFrame& frame);
};

// Parses a frame text: "N", "SUBJ", "OBJ1" and "OBJ2" choose the slot (and set its flag bit),
// quoted words become the slot's literal words, other words are semantic class names, "-" before
// one marking it excluded. Unknown words are skipped; null or empty text gives an empty frame.
// When "SUBJ" appears, a "human" subject class also admits "dospeak" (ExpandHumanSubject).
ArgumentFrame ParseArgumentFrame(const char* text);

// Replaces the first "human" class of the slot by "dospeak" and appends "human" after the last
// class, when there is room for it.
void ExpandHumanSubject(ArgumentSlotInfo& slot);

// The frame of "N": a nominal subject without classes. Built once, shared read-only.
const ArgumentFrame& PlainNounFrame();

// The frame of "N townname personname product". Built once, shared read-only.
const ArgumentFrame& NamedNounFrame();
