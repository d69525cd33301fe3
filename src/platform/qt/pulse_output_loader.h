// Sound, the program's side: the core's mixer and the fonika-pulse module that plays it.
//   + loads the module once the window is up (beside the executable in the build folder, or in
//     ../lib/fonika/ once installed) and starts its output over the mixer
//   + wakes the output when the mixer starts a clip
//   - a missing module leaves the program silent, with one warning on stderr
#pragma once

#include <memory>

#include "mixer/mixer.h"
#include "pulse_output.h"

namespace fonika::qt {

class PulseOutputLoader {
public:
    explicit PulseOutputLoader(Mixer& mixer) : mixer_(mixer) {}
    ~PulseOutputLoader();

    PulseOutputLoader(const PulseOutputLoader&) = delete;
    PulseOutputLoader& operator=(const PulseOutputLoader&) = delete;

    void start();
    // The mixer's clip-started callback (window thread).
    void wake();

private:
    Mixer& mixer_;
    void* module_ = nullptr;  // loaded once, never unloaded
    std::unique_ptr<PulseOutputHandle> output_;
};

}  // namespace fonika::qt
