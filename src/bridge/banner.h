// The lines the program prints when it starts.
#ifndef DOORHOP_BRIDGE_BANNER_H_
#define DOORHOP_BRIDGE_BANNER_H_

#include "textio/console.h"

namespace doorhop::bridge {

/// Prints the five banner lines, then two empty lines, at the cursor.
void PrintBanner(textio::Console& console);

}  // namespace doorhop::bridge

#endif  // DOORHOP_BRIDGE_BANNER_H_
