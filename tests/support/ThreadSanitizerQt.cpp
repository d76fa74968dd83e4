// Built into every test executable of a ThreadSanitizer build, and only there.
//
// ThreadSanitizer learns the order between threads from the locks and atomics it sees. Qt is not
// built with it, and its own locks are futexes inside the library, so it misses the order that
// Qt promises when a thread ends: everything a QThread did happens before a wait() that returned
// true, or an isFinished() that says so, returns. Reading a thread's results after waiting for it
// would then be reported as a race, and the runs would need to silence Qt Core by name, which
// also silences every race in code of ours that runs inside a QThread or a slot. Here the end of
// a thread is told to ThreadSanitizer instead: the thread publishes its state when its own
// signals (started, finished) have been delivered, and a wait that saw the end takes it over.
// The same holds for a QtConcurrent task, from its start to the pooled thread that runs it and
// from its end to the future that reports it finished; for a result a task stores in its future,
// from the store to every later look into the future's results; and for an event (a queued call, a
// queued signal, deleteLater) posted to another thread: everything done before the post happens
// before the event is handled. A post ends by waking the receiving thread's GLib
// loop, and each event a thread handles takes over what was published to its loop.
// That wake-up comes after the event is queued, so a thread that is handling events anyway can
// take the event first; what a hand-over of Qt's own (a future's result, a function called in
// another thread through QMetaObject::invokeMethod) needs is told at the hand-over itself, not left
// to the event that carries it.

#include <QFutureInterface>
#include <QMetaObject>
#include <QThread>

#include <dlfcn.h>

extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);

// Qt Core's hook for watching signals (the one QTest's signal dumper uses).
struct QSignalSpyCallbackSet
{
    using BeginCallback = void (*)(QObject* caller, int signalOrMethodIndex, void** argv);
    using EndCallback = void (*)(QObject* caller, int signalOrMethodIndex);
    BeginCallback signal_begin_callback;
    BeginCallback slot_begin_callback;
    EndCallback signal_end_callback;
    EndCallback slot_end_callback;
};
void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callbackSet);

// GLib's main loop, which Qt's event loops run on (its headers are not needed for a pointer).
struct GMainContext;

namespace {

// The library's own function that a function here stands in front of.
template <typename Function>
Function libraryFunction(const char* mangledName)
{
    void* function = dlsym(RTLD_NEXT, mangledName);
    if (!function)
        qFatal("ThreadSanitizer support: no %s after the test executable", mangledName);
    return reinterpret_cast<Function>(function);
}

using GetLoop = GMainContext* (*)();

// The main thread's loop (GLib's default one).
GMainContext* mainLoop()
{
    static const auto get = libraryFunction<GetLoop>("g_main_context_default");
    return get();
}

// The calling thread's loop: Qt gives every other thread one of its own.
GMainContext* currentLoop()
{
    static const auto get = libraryFunction<GetLoop>("g_main_context_get_thread_default");
    GMainContext* own = get();
    return own ? own : mainLoop();
}

void threadSignalEnded(QObject* caller, int)
{
    // QThread's own signals come from inside the thread; finished is the last thing it does.
    QThread* thread = qobject_cast<QThread*>(caller);
    if (thread && thread == QThread::currentThread())
        __tsan_release(thread);
}

QSignalSpyCallbackSet callbacks{nullptr, nullptr, threadSignalEnded, nullptr};

// Called before each event is handled, in the thread that handles it.
bool eventAboutToBeHandled(void**)
{
    __tsan_acquire(currentLoop());
    return false;
}

[[maybe_unused]] const bool registered = [] {
    qt_register_signal_spy_callbacks(&callbacks);
    QInternal::registerCallback(QInternal::EventNotifyCallback, eventAboutToBeHandled);
    return true;
}();

// A function handed to QMetaObject::invokeMethod is called in the receiver's thread and deleted by
// whichever thread lets go of it last; a blocking call lets go of it once the receiver has released
// Qt's semaphore, which ThreadSanitizer cannot see. The function is called through this relay:
// what the caller did before the call happens before the function runs, and what the function did
// (its result included) happens before it is deleted, so before a blocking call returns.
class RelayedCall : public QtPrivate::QSlotObjectBase
{
public:
    explicit RelayedCall(QtPrivate::QSlotObjectBase* function)
        : QSlotObjectBase(&relay)
        , _Function(function)
    {
        __tsan_release(this);
    }

private:
    static void relay(int which, QSlotObjectBase* self, QObject* receiver, void** arguments, bool* result)
    {
        auto* call = static_cast<RelayedCall*>(self);
        switch (which) {
        case Call:
            __tsan_acquire(call);
            call->_Function->call(receiver, arguments);
            __tsan_release(call);
            break;
        case Destroy:
            __tsan_acquire(call);
            call->_Function->destroyIfLastRef();
            delete call;
            break;
        case Compare:
            *result = call->_Function->compare(arguments);
            break;
        default:
            break;
        }
    }

    QtPrivate::QSlotObjectBase* const _Function;
};

} // namespace

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type, void* ret)
{
    static const auto real = libraryFunction<bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*)>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    return real(object, new RelayedCall(slot), type, ret);
}

// Qt Core wakes a thread's loop after it has put an event in the thread's queue.
extern "C" void g_main_context_wakeup(GMainContext* context)
{
    static const auto real = libraryFunction<void (*)(GMainContext*)>("g_main_context_wakeup");
    __tsan_release(context ? context : mainLoop());
    real(context);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    static const auto real = libraryFunction<bool (*)(QThread*, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = real(this, deadline);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

bool QThread::wait(unsigned long time)
{
    static const auto real = libraryFunction<bool (*)(QThread*, unsigned long)>("_ZN7QThread4waitEm");
    const bool ended = real(this, time);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

bool QThread::isFinished() const
{
    static const auto real = libraryFunction<bool (*)(const QThread*)>("_ZNK7QThread10isFinishedEv");
    const bool finished = real(this);
    if (finished)
        __tsan_acquire(const_cast<QThread*>(this));
    return finished;
}

bool QThread::isRunning() const
{
    static const auto real = libraryFunction<bool (*)(const QThread*)>("_ZNK7QThread9isRunningEv");
    const bool running = real(this);
    if (!running)
        __tsan_acquire(const_cast<QThread*>(this));
    return running;
}

// A future's state is shared by every copy of its interface; its mutex tells the shared state apart.
// A QtConcurrent task is made, reported started and handed to a pooled thread, which asks whether
// it was cancelled before it runs it; it reports itself finished when done.
void QFutureInterfaceBase::reportStarted()
{
    static const auto real = libraryFunction<void (*)(QFutureInterfaceBase*)>("_ZN20QFutureInterfaceBase13reportStartedEv");
    __tsan_release(mutex());
    real(this);
}

bool QFutureInterfaceBase::isCanceled() const
{
    static const auto real = libraryFunction<bool (*)(const QFutureInterfaceBase*)>("_ZNK20QFutureInterfaceBase10isCanceledEv");
    const bool canceled = real(this);
    __tsan_acquire(mutex());
    return canceled;
}

void QFutureInterfaceBase::reportFinished()
{
    static const auto real = libraryFunction<void (*)(QFutureInterfaceBase*)>("_ZN20QFutureInterfaceBase14reportFinishedEv");
    __tsan_release(mutex());
    real(this);
}

bool QFutureInterfaceBase::isFinished() const
{
    static const auto real = libraryFunction<bool (*)(const QFutureInterfaceBase*)>("_ZNK20QFutureInterfaceBase10isFinishedEv");
    const bool finished = real(this);
    if (finished)
        __tsan_acquire(mutex());
    return finished;
}

void QFutureInterfaceBase::waitForFinished()
{
    static const auto real = libraryFunction<void (*)(QFutureInterfaceBase*)>("_ZN20QFutureInterfaceBase15waitForFinishedEv");
    real(this);
    __tsan_acquire(mutex());
}

// A result is stored under the future's lock by the template code compiled into the caller, which
// then reports it ready; every read of the results, and their deletion by the future's last owner,
// reaches the store through resultStoreBase() under the same lock. Dropping a copy of the future
// publishes what its owner read, for the last owner that deletes the results.
void QFutureInterfaceBase::reportResultsReady(int beginIndex, int endIndex)
{
    static const auto real = libraryFunction<void (*)(QFutureInterfaceBase*, int, int)>("_ZN20QFutureInterfaceBase18reportResultsReadyEii");
    __tsan_release(mutex());
    real(this, beginIndex, endIndex);
}

QtPrivate::ResultStoreBase& QFutureInterfaceBase::resultStoreBase()
{
    static const auto real = libraryFunction<QtPrivate::ResultStoreBase& (*)(QFutureInterfaceBase*)>("_ZN20QFutureInterfaceBase15resultStoreBaseEv");
    __tsan_acquire(mutex());
    return real(this);
}

const QtPrivate::ResultStoreBase& QFutureInterfaceBase::resultStoreBase() const
{
    static const auto real = libraryFunction<const QtPrivate::ResultStoreBase& (*)(const QFutureInterfaceBase*)>("_ZNK20QFutureInterfaceBase15resultStoreBaseEv");
    __tsan_acquire(mutex());
    return real(this);
}

bool QFutureInterfaceBase::derefT() const
{
    static const auto real = libraryFunction<bool (*)(const QFutureInterfaceBase*)>("_ZNK20QFutureInterfaceBase6derefTEv");
    __tsan_release(mutex());
    return real(this);
}
