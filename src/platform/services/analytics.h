#pragma once
// The analytics service: named events with named values, and a flush. Our implementation appends
// one JSON line per event, {"event": name, "params": {...}}, values in the order they were added
// with their types kept, to "events.jsonl" in the data folder, written through at each flush.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng::analytics {

using Value = std::variant<int, bool, double, std::string>;
using Params = std::vector<std::pair<std::string, Value>>;

void ReportEvent(const std::string& name, const Params& params);
// Writes buffered events to the file.
void Flush();
// The JSON line an event becomes (without the newline).
std::string FormatEvent(const std::string& name, const Params& params);
// Where the events go; default: "events.jsonl" in the data folder.
void SetOutputFile(std::string path);

}  // namespace eng::analytics
