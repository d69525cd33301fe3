// The sound output, the program's side: the fonika-pulse module that plays the core's mixer.
//   + SoundOutputPort: the mixer attached when the program is made, detached (the module's output
//     stopped) before it goes
//   + loads the module once the window is up (beside the executable in the build folder, or in
//     ../lib/<architecture>/fonika/ once installed) and starts its output over the mixer
//   + wakes the output when the mixer starts a clip or stops them all
//   - a missing module leaves the program silent, with one warning on stderr
#pragma once

#include <memory>

#include "mixer/mixer.h"
#include "platform/ports.h"
#include "pulse_output.h"

namespace fonika::qt {

class PulseOutputLoader final : public SoundOutputPort {
public:
    PulseOutputLoader() = default;
    ~PulseOutputLoader() override;

    PulseOutputLoader(const PulseOutputLoader&) = delete;
    PulseOutputLoader& operator=(const PulseOutputLoader&) = delete;

    void attach(Mixer& mixer) override { mixer_ = &mixer; }
    void detach() override;
    void clipStarted(Bytes /*clip*/) override { wake(); }
    void clipsStopped() override { wake(); }

    // Loads the module and starts its output over the attached mixer (once; later calls do nothing).
    void start();

private:
    void wake();

    Mixer* mixer_ = nullptr;
    void* module_ = nullptr;  // loaded once, never unloaded
    std::unique_ptr<PulseOutputHandle> output_;
};

}  // namespace fonika::qt
