// The journal-writing test behaviour.
#include "tests/support/Recorder.h"

#include "engine/core/Object.h"
#include "engine/core/Operations.h"

namespace voxtest {

// Gives engine tests a behaviour whose lifecycle calls, operations and routines leave text entries
// to assert on. All recorders append through note() to this one process-wide list, and nothing
// here empties it.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Matches the whole event after a colon: "tick" finds "a:tick" but not "a:untick". The strict size
// test keeps the index of the colon from wrapping below zero.
std::vector<std::string> journalOf(const std::string& event) {
    std::vector<std::string> out;
    for (auto& e : journal())
        if (e.size() > event.size() && e.compare(e.size() - event.size(), event.size(), event) == 0 &&
            e[e.size() - event.size() - 1] == ':')
            out.push_back(e);
    return out;
}

void Recorder::note(const std::string& what) { journal().push_back(label + ":" + what); }

void Recorder::visitFields(vox::FieldVisitor& v) {
    v.field("label", label);
    v.field("partner", partner);
    v.field("spawn", spawn);
    v.field("count", count, vox::FieldRange{0, 100});
    v.field("speed", speed);
}

// Notes before it waits, so the first tick comes as soon as the routine runs.
vox::Routine Recorder::Ticker() {
    for (;;) {
        note("tick");
        co_await vox::nextFrame();
    }
}

vox::Routine Recorder::Sleeper() {
    co_await vox::waitSeconds(1.0);
    note("woke");
}

void registerTestTypes() {
    vox::TypeRegistry::instance()
        .add<Recorder>("Recorder")
        .op("Ping", &Recorder::Ping)
        .op("SetCount", &Recorder::SetCount)
        .routine("Ticker", &Recorder::Ticker)
        .routine("Sleeper", &Recorder::Sleeper);
}

}  // namespace voxtest
