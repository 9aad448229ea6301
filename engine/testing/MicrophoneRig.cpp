// The harness's microphones.
#include "engine/testing/MicrophoneRig.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioModule.h"
#include "engine/audio/FileMicrophone.h"
#include "engine/audio/Microphones.h"
#include "engine/testing/Harness.h"

namespace vox::testing {

// Keeps its own list of microphones beside the one in the engine's audio module, so the devices
// outlive an engine. Adding and removing change both lists; `install` replays the rig's list, in
// order, into whichever engine is current. That engine is looked up on each call because a restart
// replaces it.
MicrophoneRig::MicrophoneRig(Harness& harness) : harness_(harness) {
    install();
}

Microphones& MicrophoneRig::microphones() {
    return harness_.engine().module<AudioModule>()->microphones();
}

SyntheticMicrophone& MicrophoneRig::add(const std::string& name) {
    // A name stands for one device in the rig: adding it again replaces the earlier one, so don't
    // keep using a reference to that.
    remove(name);
    auto mic = std::make_shared<SyntheticMicrophone>(name);
    devices_.push_back(mic);
    microphones().addDevice(mic);
    return *mic;
}

SyntheticMicrophone* MicrophoneRig::get(const std::string& name) {
    // A file microphone of this name also gives null, since the cast admits synthetic ones only.
    for (auto& d : devices_)
        if (d->name() == name) return dynamic_cast<SyntheticMicrophone*>(d.get());
    return nullptr;
}

void MicrophoneRig::remove(const std::string& name) {
    std::erase_if(devices_, [&](const auto& d) { return d->name() == name; });
    microphones().removeDevice(name);
}

void MicrophoneRig::none() {
    // Both fields are set before `install`, which reads them.
    devices_.clear();
    system_ = false;
    install();
}

void MicrophoneRig::addFile(const std::string& path, const std::string& name) {
    std::string n = name.empty() ? std::filesystem::path(path).filename().string() : name;
    remove(n);
    auto mic = std::make_shared<FileMicrophone>(n, path);
    devices_.push_back(mic);
    microphones().addDevice(mic);
}

void MicrophoneRig::useSystemDevices(bool on) {
    system_ = on;
    microphones().setSystemDevices(on);
}

void MicrophoneRig::install() {
    Microphones& m = microphones();
    m.stopAll();
    m.removeAddedDevices();
    m.setSystemDevices(system_);
    for (auto& d : devices_) m.addDevice(d);
}

}  // namespace vox::testing
