#pragma once

#include <QIcon>

namespace Dazorez {

// The icon of an image file, read when it is first drawn or measured rather than when it is made:
// the pages, tables and menus built at start-up hold many icons that nobody sees until a page is
// shown or a menu opened. Button and menu layouts ask whether an icon is null long before they
// paint: that answer needs no reading, as for QIcon(path) it depends on the path alone. Otherwise
// it is the icon QIcon(path) would be.
QIcon lazyFileIcon(const QString& path);

} // namespace Dazorez
