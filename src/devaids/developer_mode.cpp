/*
 * Holds one program-wide switch, off until SetEnabled turns it on.
 */
#include "devaids/developer_mode.h"

namespace devaids {
namespace {
bool enabled = false;
}
void SetEnabled(bool on) { enabled = on; }
bool Enabled() { return enabled; }
}  // namespace devaids
