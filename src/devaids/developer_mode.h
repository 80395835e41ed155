#pragma once
// Developer aids show only when the program is started with --dev.
namespace devaids {
void SetEnabled(bool enabled);
bool Enabled();
}  // namespace devaids
