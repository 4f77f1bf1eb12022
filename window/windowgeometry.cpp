#include "windowgeometry.h"

#include <QtGlobal>

namespace windowgeometry {

int fittedHeight(int availableHeight)
{
    return qBound(smallestSize().height(), availableHeight, kHeight);
}

} // namespace windowgeometry
