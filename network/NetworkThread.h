#pragma once

#include "vuz/Sender.h"

#include <atomic>
#include <chrono>
#include <memory>

class QThread;

namespace Dazorez {

class DataDownloader;

// The thread that keeps the database fresh while the program runs: once the program is set up
// and the user is logged in, a one-time batch of everything missing since the last run, then a
// cycle about every five seconds that fetches what is due by Warsaw time (intraday quotations
// in trading hours, world indices and currencies all day, funds and NBP rates in the evening,
// corporate actions twice a day) and, when every instrument's end-of-day data is chosen
// (download_eod "all") with automatic refreshing, the daily bars of the instruments that are
// behind, a few per cycle.
//
// The thread is never killed: terminate() sets its stop flag, wakes its sleeps and asks the
// download in progress to end at its next chunk, then joins. The stop flag belongs to the object
// (the program makes one), so that tests running one after another do not see each other's.
class NetworkThread : public Vuz::Sender
{
public:
    // Without a downloader, the program's own one.
    NetworkThread();
    explicit NetworkThread(DataDownloader* downloader);
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // Starts the loop at a lowered priority; does nothing while a thread is running.
    void start();
    // Returns within five seconds; does nothing without a running thread, so a second call and
    // the destructor after it are harmless.
    void terminate();
    bool isRunning() const;

    // Seconds between two intraday refreshes (option data_refresh_time); read every cycle.
    static int readRefreshInterval();

    // Test seams. The pause after each cycle and after a failure (5 s), and the poll while the
    // program is not set up or offline (1 s); set before start().
    void setPauses(std::chrono::milliseconds cyclePause, std::chrono::milliseconds pollPause);
    // The cycle loop without the thread and its sleeps, on the calling thread, while no thread
    // runs: beginCycles() is the loop's entry (counters zero, automatic refresh read, the clock
    // noted); runCycle() runs the steps that are due and then counts the seconds the clock moved.
    void beginCycles();
    void runCycle();

private:
    class Loop;

    std::shared_ptr<Loop> _Loop;
    std::unique_ptr<QThread> _Thread;
};

} // namespace Dazorez
