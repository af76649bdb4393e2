// What the user waits for in the desktop designer, offscreen: one step of dragging the cursor over
// the graph (the mouse-move handler and the graph's repaint), one edit of a list cell (the
// handler, the refilled list, the redrawn sketch and its repaint), its undo, and opening the
// designer (Load with the material file, the first Calculate and the first paint of the window).
// On the default shaft and on the 14 m line shaft of 25 sections and 15 load stations.
#include "BenchShafts.h"
#include "host/DesignText.h"
#include "ui/DesignerFixture.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace zelm;
using namespace zelm::ui;
using namespace zelm::ui::test;

// The options that open the designer on a shaft: the default one, or the 14 m line shaft as the
// stored design of the selected part.
ReplayOptions shaftOptions(bool lineShaft) {
    ReplayOptions options;
    if (lineShaft) {
        RunState run;
        bench::lineShaft(run.shaftModel(), 14000);
        run.modElasShaft = 210000;
        run.modRigidity = 81000;
        run.spMassShaft = 7850;
        run.standardChoosen = 1;
        const auto file = std::filesystem::temp_directory_path() / "zelm-designer-bench-line-shaft.txt";
        std::ofstream(file) << buildParameterText(run, FixedLocaleSource::point());
        options.updateFile = file.string();
    }
    return options;
}

// Paints a widget into an offscreen image, as a repaint on screen does.
void repaint(QWidget& widget, QImage& image) {
    QPainter painter(&image);
    widget.render(&painter);
}

void CursorDragStep(benchmark::State& state, bool lineShaft) {
    Designer designer(FixedLocaleSource::point(), "en", shaftOptions(lineShaft));
    designer.display.whileShown = [&](frmShaft&) {
        designer.actions.chooseTab(2);
        designer.actions.chooseGraphKind(1);
        PictureWidget* graph = designer.view.resultPicture();
        QImage image(graph->size(), QImage::Format_ARGB32_Premultiplied);
        const double width = graph->recorder().ScaleWidth();
        designer.actions.pictureMouseDown(width / 2);
        double x = width / 4;
        for (auto _ : state) {
            designer.actions.pictureMouseMove(x);
            repaint(*graph, image);
            x = x < width * 3 / 4 ? x + width / 400 : width / 4;
        }
        designer.actions.pictureMouseUp(x);
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}
BENCHMARK_CAPTURE(CursorDragStep, DefaultShaft, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CursorDragStep, LineShaft14m, true)->Unit(benchmark::kMillisecond);

// One edit of a list cell (the diameter row, typed and committed: the handler, the refilled list,
// the redrawn sketch and both repainted), or with undo its undo: the design before it read back
// and shown the same way, the edit itself made outside the timing.
void ListEdit(benchmark::State& state, bool lineShaft, bool undo) {
    Designer designer(FixedLocaleSource::point(), "en", shaftOptions(lineShaft));
    designer.display.whileShown = [&](frmShaft&) {
        ListControlWidget* sections = designer.view.list(DesignerList::Sections);
        PictureWidget* sketch = designer.view.sketchPicture();
        QImage image(sketch->size(), QImage::Format_ARGB32_Premultiplied);
        bool wider = false;
        for (auto _ : state) {
            if (undo) {
                state.PauseTiming();
            }
            sections->commitText(*sections->rows().rowWithTag(2), wider ? "260" : "250");
            wider = !wider;
            if (undo) {
                state.ResumeTiming();
                designer.view.act([](DesignerActions& user) { user.undo(); });
            }
            repaint(*sections, image);
            repaint(*sketch, image);
        }
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}
BENCHMARK_CAPTURE(ListEdit, DefaultShaft, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ListEdit, LineShaft14m, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ListEdit, UndoDefaultShaft, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ListEdit, UndoLineShaft14m, true, true)->Unit(benchmark::kMillisecond);

void OpenDesigner(benchmark::State& state, bool lineShaft) {
    const ReplayOptions options = shaftOptions(lineShaft);
    for (auto _ : state) {
        Designer designer(FixedLocaleSource::point(), "en", options);
        designer.display.whileShown = [&](frmShaft&) {
            designer.actions.click(DesignerButton::Calculate);
            QImage image(designer.view.size(), QImage::Format_ARGB32_Premultiplied);
            repaint(designer.view, image);
            designer.actions.click(DesignerButton::Cancel);
        };
        designer.start();
    }
}
BENCHMARK_CAPTURE(OpenDesigner, DefaultShaft, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenDesigner, LineShaft14m, true)->Unit(benchmark::kMillisecond);

} // namespace
