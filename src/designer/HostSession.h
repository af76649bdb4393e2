// Attaches to the CAD host and takes its active document for the length of one procedure, and
// lets the host go again however the procedure ends.
#pragma once

#include "host/CadHost.h"

namespace zelm {

class HostSessionGuard {
public:
    explicit HostSessionGuard(CadHost& host) : host_(host) {
        host_.attachHost();
        try {
            document = host_.activeDocument();
        } catch (...) {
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
            try {
                host_.releaseHost();
            } catch (...) {
            }
        }
    }

    CadHost& host_;
    bool attached_ = true;
};

} // namespace zelm
