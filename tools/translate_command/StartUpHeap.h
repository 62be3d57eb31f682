// How a translate process sets up its heap before it loads the grammar and the dictionary.
#pragma once

// Start-up allocates tens of megabytes of small and large blocks (the grammar's tables, the
// tree-rule indexes, the parser's work areas) and touches each page once: on a machine where a
// first touch costs microseconds, those page faults were a third of a short run. So the heap is
// one region grown in large steps and kept (large blocks too, rather than mappings of their
// own), and that region is offered to the kernel for huge pages, which take one fault per 2 MB.
// Only the main arena does this, so every thread allocates from it. Where the kernel or the
// allocator does not take the advice, nothing changes but the speed.
void PrepareStartUpHeap();
