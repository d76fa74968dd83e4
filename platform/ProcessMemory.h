#pragma once

namespace Dazorez {

// Lets the memory the program frees stay in the process for its next allocation instead of going
// back to the system. An indicator's output over a long series is far above the allocator's
// default cut for handing blocks to the system, so every calculation would otherwise map fresh
// pages and fault each one in on first write, which costs more than the arithmetic itself. Called
// once, first thing in main (the program, the tests and the benchmarks alike), before any thread
// or allocation it should govern.
void keepFreedMemory();

} // namespace Dazorez
