// The transfer tables' part of a grammar image.
//
//   text pool        u32 n, n bytes of NUL-terminated texts that items refer to by offset
//   main rules, first rules, each:
//     rules          u32 n, n x 32 bytes (u32 first term, u16 grammar line, u8 terms, u8 mask A,
//                    u8 mask B, u8 0, 10 x u16 required bits, u16 0)
//     terms          u32 n, n x 6 bytes (u32 first item, u8 items, u8 modes)
//     items          u32 n, n x 12 bytes (u32 text offset, u32 parameter or, for action kinds
//                    12, 19 and 27, the second text's offset, u8 flags, u8 kind, u8 navigation, u8
//                    0)
//   synthesis rules  u32 n, n x 20 bytes; elements u32 n, n x 8; terms u32 n, n x 6
//   conversion pairs u32 n, n x 4; definitions u32 n, n x 78 (selectors ended by 0)
//   classifiers      6 x (forward, reverse), each u32 n nodes, u16 root child count, u16 root
//                    first child, u16 word base, n x 10-byte nodes
#pragma once

#include "grammar/ImageCursor.h"
#include "grammar/ImageWriter.h"
#include "grammar/TransferTables.h"

// Throws GrammarLoadError on a text offset outside the pool or a record past the end; the
// caller checks the tables as a whole afterwards.
TransferTables ReadTransferTables(ImageCursor& in);
// Whether the tables hold anything to write.
bool HasTransferTables(const TransferTables& tables);
void WriteTransferTables(ImageWriter& out, const TransferTables& tables);
