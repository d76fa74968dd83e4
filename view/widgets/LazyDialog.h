#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Dazorez {

// A dialog made on its first use instead of with its owner: most of a page's dialogs are never
// opened in a run, and each costs its form while the program starts. The maker runs once; every
// later use gets the same dialog. Until a maker is set there is no dialog.
template <class Dialog>
class LazyDialog
{
public:
    using Maker = std::function<std::shared_ptr<Dialog>()>;

    void setMaker(Maker maker) { _Maker = std::move(maker); }

    // The dialog, made now when this is its first use; null while there is no maker.
    Dialog* get() const
    {
        if (!_Dialog && _Maker)
            _Dialog = _Maker();
        return _Dialog.get();
    }
    Dialog& operator*() const { return *get(); }
    Dialog* operator->() const { return get(); }
    bool made() const { return _Dialog != nullptr; }

private:
    Maker _Maker;
    mutable std::shared_ptr<Dialog> _Dialog;
};

} // namespace Dazorez
