#pragma once

#include <cstdint>

namespace Dazorez {

// What the computer offers, for recommending how much background work the program should do.
struct MachineResources
{
    int logicalProcessors = 1;
    std::uint64_t physicalMemoryBytes = 0;
};

// The logical processors the system reports and the total memory of /proc/meminfo; 1 processor
// and 0 bytes for a value that cannot be read. A value set for tests wins.
MachineResources machineResources();

// Test seam: from now on machineResources() answers these values.
void setMachineResources(const MachineResources& resources);
// Back to the values the system reports.
void useSystemMachineResources();

} // namespace Dazorez
