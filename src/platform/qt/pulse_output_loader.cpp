#include "pulse_output_loader.h"

#include <QtGlobal>
#include <dlfcn.h>
#include <string>

#include "process.h"

namespace fonika::qt {

namespace {

std::size_t pullFrom(void* mixer, std::int16_t* out, std::size_t frames, std::uint32_t* stops) {
    return static_cast<Mixer*>(mixer)->pull(out, frames, stops);
}

bool playingIn(void* mixer) { return static_cast<Mixer*>(mixer)->isPlaying(); }

}  // namespace

PulseOutputLoader::~PulseOutputLoader() { detach(); }

void PulseOutputLoader::detach() {
    output_.reset();  // stops the output's thread
    mixer_ = nullptr;
}

void PulseOutputLoader::start() {
    if (output_ || mixer_ == nullptr) return;
    // The folder as the bytes the system gave: a QString could not hold a name that is no UTF-8.
    const std::string path = executablePath();
    const std::string directory = path.substr(0, path.rfind('/'));
    const std::string name = std::string(pulseOutputModuleName) + ".so";
    // Beside the program in the build folder (and a copy of the folder); installed, in the
    // private folder of the architecture's library folder.
    const std::string installed = directory + "/" + FONIKA_MODULE_DIR_FROM_BIN + "/" + name;
    for (const std::string& candidate : {directory + "/" + name, installed}) {
        module_ = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module_ != nullptr) break;
    }
    const auto startOutput =
        module_ == nullptr ? nullptr : reinterpret_cast<StartPulseOutput>(::dlsym(module_, pulseOutputEntry));
    if (startOutput == nullptr) {
        const char* why = ::dlerror();
        qWarning("fonika: no sound: %s", why != nullptr ? why : "the module has no entry point");
        return;
    }
    MixerSource source;
    source.mixer = mixer_;
    source.pull = pullFrom;
    source.playing = playingIn;
    source.rate = Mixer::outputRate;
    output_.reset(startOutput(source));  // it said why when it gave none
}

void PulseOutputLoader::wake() {
    if (output_) output_->wake();
}

}  // namespace fonika::qt
