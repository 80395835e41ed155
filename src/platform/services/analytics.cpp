#include "platform/services/analytics.h"

#include <fstream>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace eng::analytics {

namespace {
std::string gOutputFile;      // empty: "events.jsonl" in the data folder, decided at first use
std::string gPendingLines;    // formatted events waiting for the next flush

const std::string& OutputFile() {
    if (gOutputFile.empty()) gOutputFile = files::Join(files::DataFolder(), "events.jsonl");
    return gOutputFile;
}
}  // namespace

std::string FormatEvent(const std::string& name, const Params& params) {
    Json values = Json::object();
    for (const auto& param : params)  // no structured binding: clang 14 cannot capture one
        std::visit([&values, &param](const auto& v) { values[param.first] = v; }, param.second);
    Json event = Json::object();
    event["event"] = name;
    event["params"] = std::move(values);
    return event.dump();
}

void ReportEvent(const std::string& name, const Params& params) {
    OutputFile();  // the folder is fixed when the first event comes, not at a later flush
    gPendingLines += FormatEvent(name, params);
    gPendingLines += '\n';
}

void Flush() {
    if (gPendingLines.empty()) return;
    std::ofstream out(OutputFile(), std::ios::app | std::ios::binary);
    out << gPendingLines;
    out.flush();
    if (!out) {
        LogWarning("analytics: cannot append to " + OutputFile());
        return;  // kept for the next flush
    }
    gPendingLines.clear();
}

void SetOutputFile(std::string path) { gOutputFile = std::move(path); }

}  // namespace eng::analytics
