/*
 * Registers the fixture's Reports component once, outside the header several tests include.
 */
#include "tool_fixture.h"

namespace tools_test {
ENG_REGISTER(Reports)
}
