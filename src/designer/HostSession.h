// Attaches to the CAD host and takes its active document for the length of one procedure, and
// lets the host go again however the procedure ends.
#pragma once

#include "host/CadHost.h"
#include "support/Guarded.h"

#include <exception>

namespace zelm {

class HostSessionGuard {
public:
    explicit HostSessionGuard(CadHost& host) : host_(host) {
        host_.attachHost();
        try {
            document = host_.activeDocument();
        } catch (const std::exception&) {
            release();
            throw;
        }
    }
    ~HostSessionGuard() { release(); }
    HostSessionGuard(const HostSessionGuard&) = delete;
    HostSessionGuard& operator=(const HostSessionGuard&) = delete;

    CadDocument document;

private:
    void release() noexcept {
        if (attached_) {
            attached_ = false;
            guarded(SkipSilently{}, [&] { host_.releaseHost(); });
        }
    }

    CadHost& host_;
    bool attached_ = true;
};

} // namespace zelm
