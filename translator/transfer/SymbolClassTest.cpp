/*
 * Tests a symbol's class, refusing wide codes that the cast would cut, such as 0x10005 to 5.
 */
#include "translator/transfer/SymbolClassTest.h"

#include "translator/matching/SymbolClasses.h"

bool NodeSymbolInClass(int classNumber, uint32_t symbol) {
  return symbol <= 0xFFFF && CategoryInClass(classNumber, static_cast<uint16_t>(symbol));
}
