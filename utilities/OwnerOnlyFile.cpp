#include "utilities/OwnerOnlyFile.h"

#include <QFileDevice>

namespace Dazorez {

bool restrictToOwner(QFileDevice& file)
{
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace Dazorez
