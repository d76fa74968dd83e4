#include "platform/MachineResources.h"

#include <QThread>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace Dazorez {

namespace {

std::mutex seamMutex;
bool fixedByTest = false;
MachineResources fixedResources;

std::uint64_t totalMemoryBytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.compare(0, 9, "MemTotal:") != 0)
            continue;
        std::istringstream fields(line.substr(9));
        std::uint64_t kibibytes = 0;
        std::string unit;
        if (fields >> kibibytes >> unit && unit == "kB")
            return kibibytes * 1024;
        return 0;
    }
    return 0;
}

} // namespace

MachineResources machineResources()
{
    {
        std::lock_guard<std::mutex> lock(seamMutex);
        if (fixedByTest)
            return fixedResources;
    }
    MachineResources resources;
    resources.logicalProcessors = std::max(1, QThread::idealThreadCount());
    resources.physicalMemoryBytes = totalMemoryBytes();
    return resources;
}

void setMachineResources(const MachineResources& resources)
{
    std::lock_guard<std::mutex> lock(seamMutex);
    fixedByTest = true;
    fixedResources = resources;
}

void useSystemMachineResources()
{
    std::lock_guard<std::mutex> lock(seamMutex);
    fixedByTest = false;
}

} // namespace Dazorez
