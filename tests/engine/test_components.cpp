/*
 * Keeps the one journal that test components append to, and registers Recorder's fields and
 * methods under the text names by which scene files set and wire them.
 */
#include "test_components.h"

namespace enginetest {

std::vector<std::string>& Journal() {
    // Built on first use; entries stay until a caller clears them.
    static std::vector<std::string> journal;
    return journal;
}

void Recorder::Reflect(eng::TypeBuilder<Recorder>& t) {
    t.Field("label", &Recorder::label)
        .Field("hits", &Recorder::hits)
        .Field("target", &Recorder::target)
        .Field("partner", &Recorder::partner)
        .Field("others", &Recorder::others)
        .Field("onPoke", &Recorder::onPoke)
        .Method("Hit", &Recorder::Hit)
        .Method("Poke", &Recorder::Poke)
        .Method("CancelPartner", &Recorder::CancelPartner);
}

ENG_REGISTER(Recorder)
ENG_REGISTER(TemplateHolder)

}  // namespace enginetest
