// The modal displays of the desktop program.
#include "ui/DesktopDisplay.h"

#include "designer/frmShaft.h"
#include "designer/frmShaftMaterial.h"
#include "support/OutputFiles.h"
#include "support/ZelmError.h"
#include "ui/MaterialWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QPixmap>
#include <QTest>

#include <iostream>

namespace zelm::ui {

namespace {

// Shows a window for input that a program performs: active, laid out and painted.
void showForInput(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowExposed(&window, 2000)) {
        std::cerr << "zelm-shaft-designer: the window " << window.objectName().toStdString()
                  << " was not shown in time\n";
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void DesktopDisplay::runModal(frmShaft& window) {
    window_.bind(&window);
    if (script_ != nullptr || pictures_) {
        showForInput(window_);
        if (script_ != nullptr) {
            script_->runWindow(window, actions_);
        } else {
            takePictures();
        }
        window_.hide();
        return;
    }
    window_.finished = [this] { window_.done(QDialog::Accepted); };
    window_.exec();
    window_.finished = nullptr;
}

void DesktopDisplay::runModal(frmShaftMaterial& dialog) {
    MaterialWindow shown(*window_.window(), dialog, &window_);
    materialWindow_ = &shown;
    actions_.setMaterialWindow(&shown);
    if (script_ != nullptr || pictures_) {
        showForInput(shown);
        if (script_ != nullptr) {
            script_->runMaterialDialog(actions_);
        } else {
            picturesWritten_ = save(shown, "designer-material.png") && picturesWritten_;
            actions_.clickMaterialOk();
        }
    } else if (dialog.loaded()) {
        shown.exec();
    }
    actions_.setMaterialWindow(nullptr);
    materialWindow_ = nullptr;
    window_.activateWindow();
}

bool DesktopDisplay::save(QWidget& widget, const char* file) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const std::filesystem::path path = *pictures_ / file;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!widget.grab().save(&buffer, "PNG")) {
        std::cerr << "zelm-shaft-designer: " << path.string() << ": the picture cannot be drawn\n";
        return false;
    }
    try {
        writeOutputFile(path.string(),
                        std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    } catch (const ZelmError& error) {
        std::cerr << "zelm-shaft-designer: " << error.what() << '\n';
        return false;
    }
    std::cout << path.string() << '\n';
    return true;
}

// The design page of the default shaft, the results page with the bending moment and the cursor
// placed at a third of the shaft, and the material dialog; then the window is cancelled.
void DesktopDisplay::takePictures() {
    picturesWritten_ = save(window_, "designer-design.png");
    actions_.chooseTab(2);
    actions_.chooseGraphKind(1);
    const double x = window_.resultPicture()->recorder().ScaleWidth() / 3.0;
    actions_.pictureMouseDown(x);
    actions_.pictureMouseMove(x);
    actions_.pictureMouseUp(x);
    picturesWritten_ = save(window_, "designer-results.png") && picturesWritten_;
    actions_.chooseTab(1);
    actions_.click(DesignerButton::SetMaterial);
    actions_.click(DesignerButton::Cancel);
}

} // namespace zelm::ui
