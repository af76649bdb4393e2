// StartShaft and UpdateShaft.
#include "entry/clsTrunnix.h"

namespace zelm {

void clsTrunnix::StartShaft(int16_t& StandardChoosen) {
    context_.run.updateMode = kFalse;
    context_.run.standardChoosen = StandardChoosen;
    showDesignerModal();
}

void clsTrunnix::UpdateShaft(int16_t& StandardChoosen) {
    context_.run.standardChoosen = StandardChoosen;
    context_.run.updateMode = kTrue;
    showDesignerModal();
}

void clsTrunnix::showDesignerModal() {
    if (!window_ || !window_->loaded()) {
        window_.reset();
        window_ = std::make_unique<frmShaft>(context_);
        window_->Form_Load();
    }
    window_->setVisible(true);
    window_->Form_Activate();
    if (window_->loaded() && window_->visible()) {
        display_.runModal(*window_);
    }
    if (!window_->loaded()) {
        window_.reset();
    }
}

} // namespace zelm
