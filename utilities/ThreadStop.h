#pragma once

#include <string>

class QThread;

namespace Dazorez {

// What becomes of a thread object whose thread is still running when the wait is over.
enum class LateThread {
    StaysWithCaller,  // the caller keeps the object and finds it running
    DeletedWhenEnded, // the object deletes itself once its thread ends; the caller lets go of it
};

// What the stopping thread does while it waits.
enum class WhileWaiting {
    Blocks,      // nothing else
    ServesEvents // serves its own events: for a thread that may wait for this one (a box it asks for)
};

// Asks the thread to stop (an interruption request) and joins it within waitMs; threads are never
// terminated. Returns whether the thread has ended. With DeletedWhenEnded the object is gone or
// on its way either way: deleted here when the thread ended in time, else once it ends, with
// lateNote (when not empty) written to the log.
bool stopThreadWithin(QThread* thread, unsigned long waitMs, LateThread late, const std::string& lateNote = {},
                      WhileWaiting whileWaiting = WhileWaiting::Blocks);

// How many times stopThreadWithin has waited for a thread in this process: a stop that finds no
// thread to stop waits for nothing and leaves it as it was.
unsigned threadStopWaits();

} // namespace Dazorez
