#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace Dazorez {

// The one accessor rule of every process-wide service: the first call creates the object,
// every call hands out a new strong reference to it, and the object lives until exit.
// A constructor that throws leaves the accessor empty, so the next call tries again.
// The first call may come from two threads at once; creation stays once-only.
template <class T>
std::shared_ptr<T> serviceInstance()
{
    struct Holder {
        Holder() {} // dynamic initialisation: released in reverse order of first use
        std::mutex mutex;
        std::shared_ptr<T> object;
        std::atomic<bool> ready{false};
    };
    static Holder holder;
    if (holder.ready.load(std::memory_order_acquire))
        return holder.object;
    std::lock_guard<std::mutex> lock(holder.mutex);
    if (!holder.object) {
        holder.object = std::shared_ptr<T>(new T());
        holder.ready.store(true, std::memory_order_release);
    }
    return holder.object;
}

// Base of the services whose accessor comes from the template itself.
template <class T>
class Singleton
{
public:
    static std::shared_ptr<T> instance() { return serviceInstance<T>(); }
};

} // namespace Dazorez
